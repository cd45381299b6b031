// shiftcheck's tables, worked out again here from the grammar by other code:
// item sets as sets of (production, dot), the canonical collection found by
// a work list, FOLLOW by fixpoint. The compiler's tables must be the same
// automaton, state for state, and no cell may hold two actions.
#include "shiftcheck/slr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace shiftcheck;
using item = std::pair<int, int>;  // production, dot
using items = std::set<item>;

symbol next(const item& i) {
    const production& p = productions[static_cast<std::size_t>(i.first)];
    return i.second < p.length ? p.rhs[static_cast<std::size_t>(i.second)] : -1;
}

items closed(items s) {
    std::vector<item> todo(s.begin(), s.end());
    while (!todo.empty()) {
        const symbol x = next(todo.back());
        todo.pop_back();
        if (x < 0 || isTerminal(x))
            continue;
        for (int p = 0; p < static_cast<int>(productions.size()); ++p)
            if (productions[static_cast<std::size_t>(p)].lhs == x && s.insert({p, 0}).second)
                todo.emplace_back(p, 0);
    }
    return s;
}

struct canonical {
    std::vector<items> states;
    std::map<std::pair<int, symbol>, int> moves;
};

canonical collect() {
    canonical c{{closed({{0, 0}})}, {}};
    for (std::size_t k = 0; k < c.states.size(); ++k)
        for (symbol x = 0; x < symbolCnt; ++x) {
            items moved;
            for (const item& i : c.states[k])
                if (next(i) == x)
                    moved.insert({i.first, i.second + 1});
            if (moved.empty())
                continue;
            moved = closed(moved);
            auto at = std::find(c.states.begin(), c.states.end(), moved);
            if (at == c.states.end())
                at = c.states.insert(c.states.end(), moved);
            c.moves[{static_cast<int>(k), x}] = static_cast<int>(at - c.states.begin());
        }
    return c;
}

items itemsOf(itemSet s) {
    items out;
    for (std::int32_t i = 0; i < itemCnt; ++i)
        if (holds(s, i))
            out.insert({itemOf(i).production, itemOf(i).dot});
    return out;
}

TEST(slrTables, areTheCanonicalCollectionOfTheGrammar) {
    const canonical c = collect();
    ASSERT_EQ(c.states.size(), 19U);
    ASSERT_EQ(stateCnt, 19);
    // The compiler found the states in the same order, breadth first.
    for (std::int32_t k = 0; k < stateCnt; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(itemsOf(automaton.states[static_cast<std::size_t>(k)]),
                  c.states[static_cast<std::size_t>(k)]);
        for (symbol x = 0; x < symbolCnt; ++x) {
            const auto move = c.moves.find({k, x});
            EXPECT_EQ(automaton.next[static_cast<std::size_t>(k)][static_cast<std::size_t>(x)],
                      move == c.moves.end() ? -1 : move->second)
                << "on symbol " << x;
        }
    }
}

// Every cell: a shift where an item has the dot before the terminal, a
// reduction where one ends and the terminal follows its left side, the
// accept of S' -> S . at the end; and never two of them.
TEST(slrTables, holdOneActionACellAndReduceOnlyOnFollow) {
    const canonical c = collect();
    for (std::int32_t k = 0; k < stateCnt; ++k)
        for (symbol t = 0; t < lexer::terminalCnt; ++t) {
            SCOPED_TRACE(testing::Message() << "state " << k << ", terminal " << t);
            std::set<std::pair<actionKind, int>> wanted;
            for (const item& i : c.states[static_cast<std::size_t>(k)]) {
                const symbol x = next(i);
                const symbol lhs = productions[static_cast<std::size_t>(i.first)].lhs;
                if (x == t)
                    wanted.insert({actionKind::shift, c.moves.at({k, t})});
                else if (x < 0 && i.first == 0 && t == lexer::termEnd)
                    wanted.insert({actionKind::accept, 0});
                else if (x < 0 && i.first != 0 &&
                         (grammarSets.follow[static_cast<std::size_t>(lhs)] >> t & 1U) != 0)
                    wanted.insert({actionKind::reduce, i.first});
            }
            ASSERT_LE(wanted.size(), 1U) << "a conflict";
            const action a = tables.act[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)];
            if (wanted.empty())
                EXPECT_EQ(a.kind, actionKind::error);
            else
                EXPECT_EQ(std::make_pair(a.kind, static_cast<int>(a.target)), *wanted.begin());
        }
    EXPECT_EQ(tables.conflicts, 0);
}

// FOLLOW as the descent's empty alternatives know it: Y ends where S does,
// Z where X does.
TEST(slrTables, followTheGrammar) {
    const auto follow = [](symbol s) { return grammarSets.follow[static_cast<std::size_t>(s)]; };
    const auto bits = [](std::initializer_list<int> terms) {
        return std::accumulate(terms.begin(), terms.end(), 0U,
                               [](std::uint32_t b, int t) { return b | 1U << t; });
    };
    EXPECT_EQ(follow(symY), bits({lexer::termEnd, lexer::termClose}));
    EXPECT_EQ(follow(symZ),
              bits({lexer::termEnd, lexer::termClose, lexer::termPlus, lexer::termMinus}));
    EXPECT_EQ(follow(symR), bits({lexer::termEnd, lexer::termClose, lexer::termPlus,
                                  lexer::termMinus, lexer::termMul, lexer::termDiv}));
}

}  // namespace
