// shiftcheck's tables, worked out again here from the grammar by other code:
// item sets as sets of (production, dot), the canonical collection found by
// a work list, FOLLOW by fixpoint. The lab's collection, which the compiler
// ran to make shiftcheck's tables, must be the same automaton, state for
// state, and no cell may hold two actions.
#include "shiftcheck/slr.h"

#include "grammar/notation/builtin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace {

using grammar::symbol;
using item = std::pair<int, int>;  // production, dot
using items = std::set<item>;

const grammar::grammar rules = grammar::builtin();

const grammar::production& production(int p) {
    return rules.productions[static_cast<std::size_t>(p)];
}

symbol next(const item& i) {
    const grammar::production& p = production(i.first);
    return static_cast<std::size_t>(i.second) < p.rhs.size()
               ? p.rhs[static_cast<std::size_t>(i.second)]
               : -1;
}

items closed(items s) {
    std::vector<item> todo(s.begin(), s.end());
    while (!todo.empty()) {
        const symbol x = next(todo.back());
        todo.pop_back();
        if (x < 0 || rules.isTerminal(x))
            continue;
        for (int p = 0; p < static_cast<int>(rules.productions.size()); ++p)
            if (production(p).lhs == x && s.insert({p, 0}).second)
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
        for (symbol x = 0; x < rules.symbolCnt(); ++x) {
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

items itemsOf(const grammar::lr0State& state) {
    const grammar::itemIndex at(rules);
    items out;
    for (const grammar::item i : state.items)
        out.insert({static_cast<int>(at.productionOf(i)), at.dotOf(i)});
    return out;
}

TEST(slrTables, areTheCanonicalCollectionOfTheGrammar) {
    const canonical c = collect();
    const grammar::lr0Collection lab = grammar::lr0Of(rules, shiftcheck::maxStates);
    ASSERT_EQ(c.states.size(), 19U);
    ASSERT_EQ(lab.states.size(), 19U);
    ASSERT_EQ(shiftcheck::stateCnt, 19);
    // The lab found the states in the same order, breadth first.
    for (std::size_t k = 0; k < lab.states.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(itemsOf(lab.states[k]), c.states[k]);
        for (symbol x = 0; x < rules.symbolCnt(); ++x) {
            const auto move = c.moves.find({static_cast<int>(k), x});
            EXPECT_EQ(lab.go(k, x), move == c.moves.end() ? -1 : move->second) << "on symbol " << x;
        }
    }
}

// Every cell: a shift where an item has the dot before the terminal, a
// reduction where one ends and the terminal follows its left side, the
// accept of S' -> S . at the end; and never two of them.
TEST(slrTables, holdOneActionACellAndReduceOnlyOnFollow) {
    const canonical c = collect();
    const grammar::grammarSets sets = grammar::setsOf(rules);
    for (int k = 0; k < shiftcheck::stateCnt; ++k)
        for (symbol t = 0; t < rules.terminalCount(); ++t) {
            SCOPED_TRACE(testing::Message() << "state " << k << ", terminal " << t);
            std::set<std::pair<grammar::actionKind, int>> wanted;
            for (const item& i : c.states[static_cast<std::size_t>(k)]) {
                const symbol x = next(i);
                const symbol lhs = production(i.first).lhs;
                if (x == t)
                    wanted.insert({grammar::actionKind::shift, c.moves.at({k, t})});
                else if (x < 0 && i.first == 0 && t == lexer::termEnd)
                    wanted.insert({grammar::actionKind::accept, 0});
                else if (x < 0 && i.first != 0 &&
                         grammar::holds(sets.follow[static_cast<std::size_t>(lhs)], t))
                    wanted.insert({grammar::actionKind::reduce, i.first});
            }
            ASSERT_LE(wanted.size(), 1U) << "a conflict";
            const grammar::action a =
                shiftcheck::tables.act[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)];
            if (wanted.empty())
                EXPECT_EQ(a.kind, grammar::actionKind::error);
            else
                EXPECT_EQ(std::make_pair(a.kind, static_cast<int>(a.target)), *wanted.begin());
        }
    EXPECT_EQ(shiftcheck::tables.conflicts, 0U);
}

// FOLLOW as the descent's empty alternatives know it: Y ends where S does,
// Z where X does.
TEST(slrTables, followTheGrammar) {
    const grammar::grammarSets sets = grammar::setsOf(rules);
    const auto follow = [&](const char* name) {
        return sets.follow[static_cast<std::size_t>(rules.named(name))];
    };
    const auto bits = [](std::initializer_list<int> terms) {
        return std::accumulate(terms.begin(), terms.end(), 0U,
                               [](std::uint32_t b, int t) { return b | 1U << t; });
    };
    EXPECT_EQ(follow("Y"), bits({lexer::termEnd, lexer::termClose}));
    EXPECT_EQ(follow("Z"),
              bits({lexer::termEnd, lexer::termClose, lexer::termPlus, lexer::termMinus}));
    EXPECT_EQ(follow("R"), bits({lexer::termEnd, lexer::termClose, lexer::termPlus,
                                 lexer::termMinus, lexer::termMul, lexer::termDiv}));
}

}  // namespace
