// The built-in grammar: the expressions every program checks, written once,
// in the notation, as the first sample grammar. tablecheck's table,
// callcheck's sets and shiftcheck's tables are held to it or made from it
// while they are compiled.
#pragma once

#include "grammar/notation/reader.h"
#include "grammar/samples.h"

#include <string_view>

namespace grammar {

inline constexpr std::string_view builtinText = samples[0].text;
static_assert(samples[0].name == "expressions");

constexpr grammar builtin() {
    return read(builtinText).read;
}

// The built-in grammar's terminals are the lexer's terminal codes, each
// with its word: what the programs read is what the grammar says.
constexpr bool terminalsAreTheLexers() {
    const grammar g = builtin();
    if (g.terminalCount() != lexer::terminalCnt)
        return false;
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (g.shortNameOf(t) != lexer::terminals[static_cast<std::size_t>(t)].shortName)
            return false;
    return true;
}
static_assert(terminalsAreTheLexers(), "the built-in grammar's terminals are the lexer's");

}  // namespace grammar
