// LR parse tables: for each state the actions on each terminal (shift to a
// state, reduce by a production, accept) and the state after each
// nonterminal (goto). One builder serves SLR(1), LALR(1) and LR(1): they
// differ only in the lookaheads on which a complete item reduces. A cell
// with more than one action is a conflict; every action is kept, in the
// order the items gave them. Works in constant expressions.
#pragma once

#include "grammar/lr/lr0.h"
#include "grammar/sets/sets.h"

#include <algorithm>
#include <cstdint>

namespace grammar {

enum class actionKind : std::uint8_t { error, shift, reduce, accept };

struct action {
    actionKind kind = actionKind::error;
    std::int32_t target = 0;  // the state shifted to, or the production reduced by

    friend constexpr bool operator==(const action& a, const action& b) {
        return a.kind == b.kind && a.target == b.target;
    }
};

struct parseTable {
    std::size_t states = 0;
    std::size_t terminals = 0;
    std::size_t nonterminals = 0;
    seq<seq<action>> cells;   // cells[k * terminals + t]: no action, one, or a conflict
    seq<std::int32_t> gotos;  // gotos[k * nonterminals + n], -1 none

    constexpr const seq<action>& at(std::size_t k, symbol t) const {
        return cells[k * terminals + static_cast<std::size_t>(t)];
    }
    constexpr std::int32_t go(std::size_t k, std::size_t n) const {
        return gotos[k * nonterminals + n];
    }
    constexpr bool conflicts(std::size_t k, symbol t) const { return at(k, t).size() > 1; }
    constexpr std::size_t conflictCount() const {
        return static_cast<std::size_t>(std::count_if(
            cells.begin(), cells.end(), [](const seq<action>& cell) { return cell.size() > 1; }));
    }
};

// What a reduce step did: the state its right side, popped, uncovered, the
// nonterminal (by index) it went to on, and the state pushed, -1 none.
struct reduction {
    std::int32_t uncovered = -1;
    std::size_t lhs = 0;
    std::int32_t to = -1;
};

// The LR reduce step, on a stack of states whose top is last (size, back,
// pop_back, push_back): production p's right side popped, popping(stack)
// told before each pop, then the goto on its left side from the state that
// uncovers pushed. Nothing is popped where the stack holds no more than
// the right side, and nothing pushed where the table has no goto there:
// then to is -1.
template <class stackT, class popT>
constexpr reduction reduceOn(const grammar& g, const parseTable& t, stackT& stack, std::size_t p,
                             popT popping) {
    const production& by = g.productions[p];
    reduction r{-1, g.nonterminalIndex(by.lhs), -1};
    if (by.rhs.size() >= stack.size())
        return r;
    for (std::size_t k = 0; k < by.rhs.size(); ++k) {
        popping(stack);
        stack.pop_back();
    }
    r.uncovered = stack.back();
    r.to = t.go(static_cast<std::size_t>(r.uncovered), r.lhs);
    if (r.to >= 0)
        stack.push_back(r.to);
    return r;
}

template <class stackT>
constexpr reduction reduceOn(const grammar& g, const parseTable& t, stackT& stack, std::size_t p) {
    return reduceOn(g, t, stack, p, [](const stackT& /*before*/) {});
}

// The order a cell keeps its actions in, wherever it is shown: the shift,
// the accept, then the reductions by their productions.
constexpr bool listedBefore(const action& a, const action& b) {
    const auto rank = [](const action& x) {
        return x.kind == actionKind::shift ? 0 : x.kind == actionKind::accept ? 1 : 2;
    };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.target < b.target;
}

// An action joins its cell, in order, unless the cell holds it already; a
// second, different action there, of whatever kind, makes the cell a
// conflict.
constexpr void put(parseTable& t, std::size_t k, symbol term, const action& a) {
    seq<action>& cell = t.cells[k * t.terminals + static_cast<std::size_t>(term)];
    if (cell.contains(a))
        return;
    cell.push_back(a);
    for (std::size_t i = cell.size() - 1; i > 0 && listedBefore(cell[i], cell[i - 1]); --i) {
        const action moved = cell[i];
        cell[i] = cell[i - 1];
        cell[i - 1] = moved;
    }
}

// The table of an automaton of stateCnt states: items(k) are state k's
// items, next(k, x) where it goes on symbol x, and lookahead(k, j) the
// terminals on which item j of state k reduces when complete. Where items
// need a lookahead (LALR(1), LR(1)), an item without one is not there and
// shifts nothing either.
constexpr parseTable tableOf(const grammar& g, std::size_t stateCnt, const auto& items,
                             const auto& next, const auto& lookahead,
                             bool itemsNeedLookahead = false) {
    const itemIndex at(g);
    const symbol terminals = g.terminalCount();
    parseTable t;
    t.states = stateCnt;
    t.terminals = static_cast<std::size_t>(terminals);
    t.nonterminals = static_cast<std::size_t>(g.nonterminalCnt());
    t.cells.resize(stateCnt * static_cast<std::size_t>(terminals));
    t.gotos.resize(stateCnt * t.nonterminals, -1);
    for (std::size_t k = 0; k < stateCnt; ++k) {
        const seq<item>& here = items(k);
        for (std::size_t j = 0; j < here.size(); ++j) {
            if (itemsNeedLookahead && lookahead(k, j) == 0)
                continue;
            const symbol x = at.after(here[j]);
            const auto p = static_cast<std::int32_t>(at.productionOf(here[j]));
            if (g.isTerminal(x))
                put(t, k, x, {actionKind::shift, next(k, x)});
            else if (x == noSymbol && p == 0)
                put(t, k, lexer::termEnd, {actionKind::accept, 0});
            else if (x == noSymbol)
                for (symbol term = 0; term < terminals; ++term)
                    if (holds(lookahead(k, j), term))
                        put(t, k, term, {actionKind::reduce, p});
        }
        for (std::size_t n = 0; n < t.nonterminals; ++n)
            t.gotos[k * t.nonterminals + n] = next(k, g.augmented() + static_cast<symbol>(n));
    }
    return t;
}

// SLR(1): a complete item reduces on FOLLOW of its left side.
constexpr parseTable slrTableOf(const grammar& g, const lr0Collection& c, const grammarSets& s) {
    const itemIndex at(g);
    return tableOf(
        g, c.states.size(), [&](std::size_t k) -> const seq<item>& { return c.states[k].items; },
        [&](std::size_t k, symbol x) { return c.go(k, x); },
        [&](std::size_t k, std::size_t j) {
            const std::size_t p = at.productionOf(c.states[k].items[j]);
            return s.follow[static_cast<std::size_t>(g.productions[p].lhs)];
        });
}

// An LR(0) state in conflict: two complete items, or a complete item other
// than the accepting S' -> start . beside an item whose dot stands before a
// terminal.
constexpr bool lr0InConflict(const grammar& g, const itemIndex& at, const seq<item>& items) {
    std::size_t complete = 0;
    bool reducesOtherThanAccept = false;
    bool shifts = false;
    for (const item i : items) {
        const symbol x = at.after(i);
        if (x == noSymbol) {
            ++complete;
            reducesOtherThanAccept = reducesOtherThanAccept || at.productionOf(i) != 0;
        }
        shifts = shifts || g.isTerminal(x);
    }
    return complete > 1 || (reducesOtherThanAccept && shifts);
}

}  // namespace grammar
