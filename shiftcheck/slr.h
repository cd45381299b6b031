// The SLR(1) tables of the grammar, built from grammar.h by the compiler:
// the canonical collection of LR(0) item sets (closure and goto), FIRST and
// FOLLOW, and from them, for each state, the action on each terminal (shift
// to a state, reduce by a production, accept, or none: an error) and the
// state after each nonterminal. A reduction is made only on a terminal in
// FOLLOW of its left side; no state has a default reduction. The build
// fails if two actions meet in one cell.
#pragma once

#include "shiftcheck/grammar.h"

#include <array>
#include <cstdint>

namespace shiftcheck {

// An item is a production with a dot in it; item i of production p is its
// dot at i - itemBase[p]. A set of items is a bit each.
constexpr std::array<std::int32_t, productions.size() + 1> itemBases() {
    std::array<std::int32_t, productions.size() + 1> base{};
    for (std::size_t p = 0; p < productions.size(); ++p)
        base[p + 1] = base[p] + productions[p].length + 1;
    return base;
}
inline constexpr auto itemBase = itemBases();
inline constexpr std::int32_t itemCnt = itemBase.back();
using itemSet = std::uint32_t;
static_assert(itemCnt <= 32, "an item set is one word");

struct itemAt {
    std::int32_t production;
    std::int32_t dot;
};
constexpr itemAt itemOf(std::int32_t i) {
    std::int32_t p = 0;
    while (itemBase[static_cast<std::size_t>(p) + 1] <= i)
        ++p;
    return {p, i - itemBase[static_cast<std::size_t>(p)]};
}

// The symbol after the dot, or -1 at the end of the production.
constexpr symbol afterDot(std::int32_t i) {
    const itemAt it = itemOf(i);
    const production& p = productions[static_cast<std::size_t>(it.production)];
    return it.dot < p.length ? p.rhs[static_cast<std::size_t>(it.dot)] : -1;
}

constexpr bool holds(itemSet s, std::int32_t i) {
    return (s >> static_cast<std::uint32_t>(i) & 1U) != 0;
}
constexpr itemSet only(std::int32_t i) {
    return itemSet{1} << static_cast<std::uint32_t>(i);
}

// Every item with the dot before a nonterminal brings in that nonterminal's
// productions with the dot at their start.
constexpr itemSet closure(itemSet s) {
    for (bool grew = true; grew;) {
        grew = false;
        for (std::int32_t i = 0; i < itemCnt; ++i) {
            const symbol next = holds(s, i) ? afterDot(i) : -1;
            if (next < 0 || isTerminal(next))
                continue;
            for (std::size_t p = 0; p < productions.size(); ++p)
                if (productions[p].lhs == next && !holds(s, itemBase[p])) {
                    s |= only(itemBase[p]);
                    grew = true;
                }
        }
    }
    return s;
}

constexpr itemSet gotoOn(itemSet s, symbol x) {
    itemSet moved = 0;
    for (std::int32_t i = 0; i < itemCnt; ++i)
        if (holds(s, i) && afterDot(i) == x)
            moved |= only(i + 1);
    return moved == 0 ? 0 : closure(moved);
}

inline constexpr std::int32_t maxStates = 32;

// The canonical collection: the states, found breadth first from the
// closure of S' -> . S, and where each goes on each symbol (-1: nowhere).
struct collection {
    std::array<itemSet, maxStates> states{};
    std::int32_t count = 0;
    std::array<std::array<std::int32_t, symbolCnt>, maxStates> next{};
};

constexpr std::int32_t stateOf(collection& c, itemSet s) {
    for (std::int32_t k = 0; k < c.count; ++k)
        if (c.states[static_cast<std::size_t>(k)] == s)
            return k;
    if (c.count == maxStates)
        return -1;
    c.states[static_cast<std::size_t>(c.count)] = s;
    return c.count++;
}

constexpr collection lr0() {
    collection c;
    for (auto& row : c.next)
        row.fill(-1);
    stateOf(c, closure(only(itemBase[0])));
    for (std::int32_t k = 0; k < c.count; ++k)
        for (symbol x = 0; x < symbolCnt; ++x)
            if (const itemSet t = gotoOn(c.states[static_cast<std::size_t>(k)], x))
                c.next[static_cast<std::size_t>(k)][static_cast<std::size_t>(x)] = stateOf(c, t);
    return c;
}
inline constexpr collection automaton = lr0();
inline constexpr std::int32_t stateCnt = automaton.count;
static_assert(stateCnt == 19, "the grammar's canonical collection has 19 states");

// FIRST of each symbol and FOLLOW of each nonterminal, as sets of terminal
// codes a bit each, and which nonterminals derive the empty text.
struct firstFollow {
    std::array<bool, symbolCnt> empty{};
    std::array<std::uint32_t, symbolCnt> first{};
    std::array<std::uint32_t, symbolCnt> follow{};
};

// FIRST of rhs[from..], into out; answers whether all of it can vanish.
constexpr bool firstOf(const firstFollow& f, const production& p, std::int32_t from,
                       std::uint32_t& out) {
    for (std::int32_t k = from; k < p.length; ++k) {
        const auto s = static_cast<std::size_t>(p.rhs[static_cast<std::size_t>(k)]);
        out |= f.first[s];
        if (!f.empty[s])
            return false;
    }
    return true;
}

constexpr bool growFirst(firstFollow& f) {
    bool grew = false;
    for (const production& p : productions) {
        const auto lhs = static_cast<std::size_t>(p.lhs);
        std::uint32_t first = f.first[lhs];
        const bool vanishes = firstOf(f, p, 0, first);
        grew = grew || first != f.first[lhs] || (vanishes && !f.empty[lhs]);
        f.first[lhs] = first;
        f.empty[lhs] = f.empty[lhs] || vanishes;
    }
    return grew;
}

constexpr bool growFollow(firstFollow& f) {
    bool grew = false;
    for (const production& p : productions)
        for (std::int32_t k = 0; k < p.length; ++k) {
            const symbol s = p.rhs[static_cast<std::size_t>(k)];
            if (isTerminal(s))
                continue;
            std::uint32_t after = 0;
            if (firstOf(f, p, k + 1, after))
                after |= f.follow[static_cast<std::size_t>(p.lhs)];
            const std::uint32_t before = f.follow[static_cast<std::size_t>(s)];
            f.follow[static_cast<std::size_t>(s)] |= after;
            grew = grew || before != f.follow[static_cast<std::size_t>(s)];
        }
    return grew;
}

constexpr firstFollow sets() {
    firstFollow f;
    for (symbol t = 0; t < lexer::terminalCnt; ++t)
        f.first[static_cast<std::size_t>(t)] = 1U << static_cast<std::uint32_t>(t);
    while (growFirst(f)) {
    }
    f.follow[static_cast<std::size_t>(symAccept)] = 1U
                                                    << static_cast<std::uint32_t>(lexer::termEnd);
    while (growFollow(f)) {
    }
    return f;
}
inline constexpr firstFollow grammarSets = sets();

enum class actionKind : std::uint8_t { error, shift, reduce, accept };
struct action {
    actionKind kind = actionKind::error;
    std::int32_t target = 0;  // the state shifted to, or the production reduced by
};

struct slrTables {
    std::array<std::array<action, lexer::terminalCnt>, stateCnt> act{};
    std::array<std::array<std::int32_t, nonterminalCnt>, stateCnt> go{};
    std::int32_t conflicts = 0;
};

constexpr void put(slrTables& t, std::int32_t state, symbol term, action a) {
    action& cell = t.act[static_cast<std::size_t>(state)][static_cast<std::size_t>(term)];
    if (cell.kind != actionKind::error && (cell.kind != a.kind || cell.target != a.target))
        ++t.conflicts;
    cell = a;
}

// What the items of one state say: shift where the dot stands before a
// terminal, reduce where it stands at the end, on FOLLOW of the left side.
constexpr void actionsOf(slrTables& t, std::int32_t state) {
    const auto k = static_cast<std::size_t>(state);
    for (std::int32_t i = 0; i < itemCnt; ++i) {
        if (!holds(automaton.states[k], i))
            continue;
        const symbol next = afterDot(i);
        const std::int32_t p = itemOf(i).production;
        const symbol lhs = productions[static_cast<std::size_t>(p)].lhs;
        if (next >= 0 && isTerminal(next))
            put(t, state, next,
                {actionKind::shift, automaton.next[k][static_cast<std::size_t>(next)]});
        else if (next < 0 && p == 0)
            put(t, state, lexer::termEnd, {actionKind::accept, 0});
        else if (next < 0)
            for (symbol term = 0; term < lexer::terminalCnt; ++term)
                if ((grammarSets.follow[static_cast<std::size_t>(lhs)] >>
                         static_cast<std::uint32_t>(term) &
                     1U) != 0)
                    put(t, state, term, {actionKind::reduce, p});
    }
    for (std::size_t n = 0; n < nonterminalCnt; ++n)
        t.go[k][n] = automaton.next[k][static_cast<std::size_t>(symAccept) + n];
}

constexpr slrTables buildTables() {
    slrTables t;
    for (std::int32_t state = 0; state < stateCnt; ++state)
        actionsOf(t, state);
    return t;
}
inline constexpr slrTables tables = buildTables();
static_assert(tables.conflicts == 0, "the grammar is SLR(1): no cell holds two actions");

}  // namespace shiftcheck
