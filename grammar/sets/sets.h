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

// Who asks why each member joined its set, told as each is decided: the
// production and the position in it that put the members there, and the
// symbol whose set they came from (noSymbol: the terminal at that place
// itself, or, for FOLLOW, what begins the rest there). noReasons asks
// nothing and costs nothing; the sets are the same either way.
struct noReasons {
    constexpr void nullable(symbol /*n*/, std::size_t /*p*/) {}
    constexpr void first(symbol /*n*/, termSet /*added*/, std::size_t /*p*/, std::size_t /*i*/,
                         symbol /*from*/) {}
    constexpr void follow(symbol /*n*/, termSet /*added*/, std::size_t /*p*/, std::size_t /*i*/,
                          symbol /*from*/) {}
};

namespace detail {

// Each set grows in rounds, a round reading only what the rounds before
// decided, so that every member is decided by a shortest chain of
// productions, which is the reason a recorder is told.
template <class reasonsT>
constexpr bool growNullable(const grammar& g, grammarSets& s, reasonsT& why) {
    const seq<bool> was = s.nullable;
    bool grew = false;
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        const production& x = g.productions[p];
        const auto lhs = static_cast<std::size_t>(x.lhs);
        bool vanishes = !s.nullable[lhs];
        for (std::size_t k = 0; vanishes && k < x.rhs.size(); ++k)
            vanishes = was[static_cast<std::size_t>(x.rhs[k])];
        if (vanishes) {
            s.nullable[lhs] = true;
            why.nullable(x.lhs, p);
            grew = true;
        }
    }
    return grew;
}

template <class reasonsT>
constexpr bool growFirst(const grammar& g, grammarSets& s, reasonsT& why) {
    const seq<termSet> was = s.first;
    bool grew = false;
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        const production& x = g.productions[p];
        const auto lhs = static_cast<std::size_t>(x.lhs);
        for (std::size_t k = 0; k < x.rhs.size(); ++k) {
            const symbol y = x.rhs[k];
            const termSet added = was[static_cast<std::size_t>(y)] & ~s.first[lhs];
            if (added != 0) {
                s.first[lhs] |= added;
                why.first(x.lhs, added, p, k, g.isTerminal(y) ? noSymbol : y);
                grew = true;
            }
            if (!s.nullable[static_cast<std::size_t>(y)])
                break;
        }
    }
    return grew;
}

// What begins the rest after each place follows the nonterminal there, all
// in the first round; the end of the text follows the start.
template <class reasonsT>
constexpr void followDirectly(const grammar& g, grammarSets& s, reasonsT& why) {
    s.follow[static_cast<std::size_t>(g.augmented())] = only(lexer::termEnd);
    s.follow[static_cast<std::size_t>(g.start())] = only(lexer::termEnd);
    why.follow(g.start(), only(lexer::termEnd), 0, 0, noSymbol);
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        const production& x = g.productions[p];
        for (std::size_t k = 0; k < x.rhs.size(); ++k) {
            const auto y = static_cast<std::size_t>(x.rhs[k]);
            if (g.isTerminal(x.rhs[k]))
                continue;
            termSet rest = 0;
            (void)firstOfRest(s, x.rhs, k + 1, rest);
            const termSet added = rest & ~s.follow[y];
            if (added != 0) {
                s.follow[y] |= added;
                why.follow(x.rhs[k], added, p, k, noSymbol);
            }
        }
    }
}

// Then what follows a left side follows each nonterminal that ends its
// production, or is followed there by what can vanish.
template <class reasonsT>
constexpr bool growFollow(const grammar& g, grammarSets& s, reasonsT& why) {
    const seq<termSet> was = s.follow;
    bool grew = false;
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        const production& x = g.productions[p];
        for (std::size_t k = 0; k < x.rhs.size(); ++k) {
            const auto y = static_cast<std::size_t>(x.rhs[k]);
            termSet rest = 0;
            if (g.isTerminal(x.rhs[k]) || !firstOfRest(s, x.rhs, k + 1, rest))
                continue;
            const termSet added = was[static_cast<std::size_t>(x.lhs)] & ~s.follow[y];
            if (added != 0) {
                s.follow[y] |= added;
                why.follow(x.rhs[k], added, p, k, x.lhs);
                grew = true;
            }
        }
    }
    return grew;
}

}  // namespace detail

// The sets, and to a recorder the reason for each member as it is decided.
template <class reasonsT> constexpr grammarSets setsOf(const grammar& g, reasonsT& why) {
    const auto n = static_cast<std::size_t>(g.symbolCnt());
    grammarSets s{seq<bool>(n, false), seq<termSet>(n, 0), seq<termSet>(n, 0)};
    for (symbol t = 0; t < g.terminalCount(); ++t)
        s.first[static_cast<std::size_t>(t)] = only(t);
    const std::size_t members = n * (static_cast<std::size_t>(g.terminalCount()) + 1);
    untilStill(members, [&] { return detail::growNullable(g, s, why); });
    untilStill(members, [&] { return detail::growFirst(g, s, why); });
    detail::followDirectly(g, s, why);
    untilStill(members, [&] { return detail::growFollow(g, s, why); });
    return s;
}

constexpr grammarSets setsOf(const grammar& g) {
    noReasons none;
    return setsOf(g, none);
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
