// reason: why a malformed text fails, as one of a fixed list of reasons
// with a sentence a learner can act on. The reason comes from what the
// checks found where they stopped and what would have been accepted there;
// the sentence names the lexemes around the place. found is the lexeme the
// checks stopped at, before the one handed out before it, open the "(" minus
// the ")" before found.
#pragma once

#include "exprtrace/lexemes.h"

#include "grammar/notation/grammar.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace exprtrace {

enum class reason {
    badCharacter,         // found is a rejected character
    empty,                // nothing before found, and found is the end
    operandAfterOperand,  // an operand ended, and another begins
    unopenedParen,        // an operand ended, and ")" closes nothing
    unclosedParen,        // an operand ended, and the text ends inside "("
    missingOperand,       // an operand was due: at the start, after an operator or "("
};

struct stopContext {
    lexemeInfo found;
    bool hasBefore = false;
    lexemeInfo before;
    std::int32_t open = 0;
    std::int32_t innermostOpen = -1;  // the byte of the innermost "(" still open
    grammar::termSet expected = 0;    // what would have been accepted at found
};

reason classify(const stopContext& at);

// bad-character, empty, operand-after-operand, unopened-paren,
// unclosed-paren or missing-operand.
const char* reasonName(reason r);

// The sentence that says what is wrong and what the language wants there.
std::string sentence(reason r, const stopContext& at, std::string_view text);

}  // namespace exprtrace
