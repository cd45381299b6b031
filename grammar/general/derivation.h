// derivation: a tree's leftmost and rightmost derivations as the textbook
// writes them, a sentential form a step from the start symbol to the
// text: each form with the place of the nonterminal it rewrites next (none
// in the last), and in the rightmost derivation its handle, the symbols
// the step before put in place of a nonterminal: what the shift-reduce
// parse reduces, in the reverse order of the forms.
#pragma once

#include "grammar/explain/sentences.h"
#include "grammar/limits.h"
#include "grammar/notation/grammar.h"

#include <cstdint>
#include <vector>

namespace grammar {

struct sententialForm {
    std::vector<symbol> symbols;
    std::int32_t rewritten = -1;  // the place of the nonterminal rewritten next
    // Rightmost: the handle, [handleFrom, handleTo) of the symbols; an
    // empty production's is empty. -1 in the first form and the leftmost's.
    std::int32_t handleFrom = -1;
    std::int32_t handleTo = -1;
};

struct derivations {
    std::vector<sententialForm> leftmost;
    std::vector<sententialForm> rightmost;
    // Where the forms would hold more than the bound's symbols: none given.
    bool tooLong = false;
};

derivations derivationsOf(const grammar& g, const parseTree& t,
                          std::size_t most = mostDerivationSymbols);

}  // namespace grammar
