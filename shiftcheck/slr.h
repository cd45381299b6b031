// The SLR(1) tables of the built-in grammar, worked out by the compiler with
// the grammar laboratory's own code (grammar/lr/lr0.h, grammar/lr/tables.h): the
// canonical collection of LR(0) item sets, FIRST and FOLLOW, and from them,
// for each state, the action on each terminal (shift to a state, reduce by
// a production, accept, or none: an error) and the state after each
// nonterminal. A reduction is made only on a terminal in FOLLOW of its left
// side; no state has a default reduction. The build fails if two actions
// meet in one cell.
#pragma once

#include "shiftcheck/grammar.h"

#include "grammar/lr/tables.h"

#include <array>
#include <cstdint>

namespace shiftcheck {

using grammar::action;
using grammar::actionKind;

// More than the grammar needs: the collection is cut at this many.
inline constexpr std::size_t maxStates = 64;

inline constexpr std::int32_t stateCnt = [] {
    return static_cast<std::int32_t>(grammar::lr0Of(grammar::builtin(), maxStates).states.size());
}();
static_assert(stateCnt == 19, "the grammar's canonical collection has 19 states");

struct slrTables {
    std::array<std::array<action, lexer::terminalCnt>, stateCnt> act{};
    std::array<std::array<std::int32_t, nonterminalCnt>, stateCnt> go{};
    std::size_t conflicts = 0;
};

// The laboratory's table, whose cells may hold several actions, as arrays
// of one action a cell.
inline constexpr slrTables tables = [] {
    const grammar::grammar g = grammar::builtin();
    const grammar::parseTable t =
        grammar::slrTableOf(g, grammar::lr0Of(g, maxStates), grammar::setsOf(g));
    slrTables out;
    for (std::size_t k = 0; k < stateCnt; ++k) {
        for (symbol term = 0; term < lexer::terminalCnt; ++term)
            if (!t.at(k, term).empty())
                out.act[k][static_cast<std::size_t>(term)] = t.at(k, term)[0];
        for (std::size_t n = 0; n < nonterminalCnt; ++n)
            out.go[k][n] = t.go(k, n);
    }
    out.conflicts = t.conflictCount();
    return out;
}();
static_assert(tables.conflicts == 0, "the grammar is SLR(1): no cell holds two actions");

}  // namespace shiftcheck
