// Which nonterminals derive the empty text (nullable), the terminals that
// can begin what each symbol derives (FIRST), and those that can follow a
// nonterminal (FOLLOW, with the end of the text after the start symbol);
// from them the selection set of each production: the terminals on which
// a procedure that predicts takes it. Works in constant expressions.
#pragma once

#include "grammar/notation/grammar.h"
#include "grammar/sets/fixpoint.h"

namespace grammar {

struct grammarSets {
    seq<bool> nullable;   // per symbol; no terminal is
    seq<termSet> first;   // per symbol; a terminal's is itself
    seq<termSet> follow;  // per symbol; only nonterminals have one
};

// FIRST of rhs[from..] into out; answers whether all of it can vanish.
constexpr bool firstOfRest(const grammarSets& s, const seq<symbol>& rhs, std::size_t from,
                           termSet& out) {
    for (std::size_t k = from; k < rhs.size(); ++k) {
        const auto x = static_cast<std::size_t>(rhs[k]);
        out |= s.first[x];
        if (!s.nullable[x])
            return false;
    }
    return true;
}

namespace detail {

constexpr bool growFirst(const grammar& g, grammarSets& s) {
    bool grew = false;
    for (const production& p : g.productions) {
        const auto lhs = static_cast<std::size_t>(p.lhs);
        termSet first = s.first[lhs];
        const bool vanishes = firstOfRest(s, p.rhs, 0, first);
        grew = grew || first != s.first[lhs] || (vanishes && !s.nullable[lhs]);
        s.first[lhs] = first;
        s.nullable[lhs] = s.nullable[lhs] || vanishes;
    }
    return grew;
}

constexpr bool growFollow(const grammar& g, grammarSets& s) {
    bool grew = false;
    for (const production& p : g.productions)
        for (std::size_t k = 0; k < p.rhs.size(); ++k) {
            const auto x = static_cast<std::size_t>(p.rhs[k]);
            if (g.isTerminal(p.rhs[k]))
                continue;
            termSet after = 0;
            if (firstOfRest(s, p.rhs, k + 1, after))
                after |= s.follow[static_cast<std::size_t>(p.lhs)];
            grew = grew || (after & ~s.follow[x]) != 0;
            s.follow[x] |= after;
        }
    return grew;
}

}  // namespace detail

constexpr grammarSets setsOf(const grammar& g) {
    const auto n = static_cast<std::size_t>(g.symbolCnt());
    grammarSets s{seq<bool>(n, false), seq<termSet>(n, 0), seq<termSet>(n, 0)};
    for (symbol t = 0; t < g.terminalCount(); ++t)
        s.first[static_cast<std::size_t>(t)] = only(t);
    const std::size_t members = n * (static_cast<std::size_t>(g.terminalCount()) + 1);
    untilStill(members, [&] { return detail::growFirst(g, s); });
    s.follow[static_cast<std::size_t>(g.augmented())] = only(lexer::termEnd);
    untilStill(members, [&] { return detail::growFollow(g, s); });
    return s;
}

// FIRST of the production's right side, and FOLLOW of its left side where
// the right side can vanish.
constexpr termSet selectionOf(const grammar& g, const grammarSets& s, std::size_t p) {
    const production& by = g.productions[p];
    termSet out = 0;
    if (firstOfRest(s, by.rhs, 0, out))
        out |= s.follow[static_cast<std::size_t>(by.lhs)];
    return out;
}

}  // namespace grammar
