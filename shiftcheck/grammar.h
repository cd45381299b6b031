// The grammar as the bottom-up checker reads it while it parses: for each
// production, its left side and how long its right side is, taken while
// the program compiles from the built-in grammar (grammar/notation/builtin.h),
// augmented with S' -> S. Symbols are the grammar's: the terminal codes the
// lexer's getWordIndex gives (0 the end of the text), then the
// nonterminals, S' first.
#pragma once

#include "grammar/notation/builtin.h"

#include <array>
#include <cstdint>

namespace shiftcheck {

using grammar::symbol;

// The augmented start's symbol: the first nonterminal.
inline constexpr symbol symAccept = grammar::builtin().augmented();

struct production {
    symbol lhs;
    std::int32_t length;
};

inline constexpr std::size_t productionCnt = grammar::builtin().productions.size();

inline constexpr std::array<production, productionCnt> productions = [] {
    const grammar::grammar g = grammar::builtin();
    std::array<production, productionCnt> out{};
    for (std::size_t p = 0; p < productionCnt; ++p)
        out[p] = {g.productions[p].lhs, static_cast<std::int32_t>(g.productions[p].rhs.size())};
    return out;
}();

inline constexpr std::int32_t nonterminalCnt = grammar::builtin().nonterminalCnt();

}  // namespace shiftcheck
