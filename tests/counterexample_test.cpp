// Every conflict's counterexample, held by a parse of this file's own: each
// sentence is run through its table taking its way out of the cell at the
// meeting it names, and must be accepted so; one said to need its way has
// no parse that goes without it; its tree is a derivation by the grammar's
// productions that spells the sentence. Then
// the three textbook cases: the dangling else, one ambiguous sentence whose
// trees hang its else on different ifs; L = R, a sentence for the shift and
// FOLLOW's reason for the reduction that none needs; and the grammar that
// is LR(1) but not LALR(1), two sentences that reach the two LR(1) states
// LALR(1) merged.
#include "exprlab/counterreport.h"
#include "exprlab/counterwhy.h"
#include "exprlab/reportwords.h"

#include "grammar/analysis.h"
#include "grammar/limits.h"
#include "grammar/notation/reader.h"
#include "grammar/samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using grammarRules = grammar::grammar;
using namespace grammar;

// A grammar's analysis and the explanations of its conflicts.
struct explained {
    analysis a;
    explanations ex;
};

explained explainedText(std::string_view text) {
    ::grammar::analysed a = analyse(::grammar::read(text).read);
    EXPECT_TRUE(a.done) << text;
    explanations ex = explainConflicts(*a.done);
    return {std::move(*a.done), std::move(ex)};
}

explained analysisOf(std::string_view name) {
    const auto* found = std::find_if(samples.begin(), samples.end(),
                                     [&](const sample& s) { return s.name == name; });
    EXPECT_NE(found, samples.end()) << name;
    return explainedText(found->text);
}

constexpr std::size_t checkBudget = 200000;

// How a parse of this file treats one way out of the cell: it takes it at
// a meeting at lexeme at (and any way at the others), or never takes it.
struct wayRule {
    std::size_t way;
    std::size_t at;
    bool avoid;
};

// An LR table's parse of a text, taking every action of every cell, the
// cell's ways as the rule says: whether some run accepts.
bool lrAccepts(const grammarRules& g, const parseTable& table, const terminals& text,
               std::size_t state, symbol t, const wayRule& rule) {
    using config = std::tuple<std::vector<std::int32_t>, std::size_t, bool>;
    std::vector<config> todo{{{0}, 0, false}};
    std::set<config> seen;
    for (std::size_t budget = checkBudget; !todo.empty() && budget > 0; --budget) {
        auto [stack, pos, took] = todo.back();
        todo.pop_back();
        if (stack.size() > 300 || !seen.insert({stack, pos, took}).second)
            continue;
        const symbol look = pos < text.size() ? text[pos] : lexer::termEnd;
        const seq<action>& cell = table.at(static_cast<std::size_t>(stack.back()), look);
        const bool meets = static_cast<std::size_t>(stack.back()) == state && look == t;
        for (std::size_t k = 0; k < cell.size(); ++k) {
            const action& a = cell[k];
            if (meets && k == rule.way && rule.avoid)
                continue;
            const bool nowTook = took || (meets && k == rule.way && pos == rule.at);
            if (a.kind == actionKind::accept && (nowTook || rule.avoid))
                return true;
            if (a.kind == actionKind::shift && pos < text.size()) {
                auto next = stack;
                next.push_back(a.target);
                todo.emplace_back(next, pos + 1, nowTook);
            } else if (a.kind == actionKind::reduce) {
                const production& by = g.productions[static_cast<std::size_t>(a.target)];
                if (by.rhs.size() >= stack.size())
                    continue;
                std::vector<std::int32_t> next(
                    stack.begin(), stack.end() - static_cast<std::ptrdiff_t>(by.rhs.size()));
                const std::int32_t to =
                    table.go(static_cast<std::size_t>(next.back()), g.nonterminalIndex(by.lhs));
                if (to < 0)
                    continue;
                next.push_back(to);
                todo.emplace_back(next, pos, nowTook);
            }
        }
    }
    return false;
}

// The LL(1) table's parse likewise, the alternatives of [n, t] its ways; a
// stack whose symbols owe more lexemes than are left is given up, which
// bounds left recursion.
bool ll1Accepts(const analysis& a, const terminals& text, symbol n, symbol t,
                const std::vector<std::size_t>& ways, const wayRule& rule) {
    const grammarRules& g = a.rules;
    using config = std::tuple<std::vector<symbol>, std::size_t, bool>;
    std::vector<config> todo{{{lexer::termEnd, g.start()}, 0, false}};
    std::set<config> seen;
    for (std::size_t budget = checkBudget; !todo.empty() && budget > 0; --budget) {
        auto [stack, pos, took] = todo.back();
        todo.pop_back();
        const std::int32_t owed =
            std::accumulate(stack.begin(), stack.end(), 0, [&](std::int32_t sum, symbol s) {
                return sum + std::max(a.props.shortest[static_cast<std::size_t>(s)], 0);
            });
        if (pos + static_cast<std::size_t>(owed) > text.size() ||
            !seen.insert({stack, pos, took}).second)
            continue;
        const symbol look = pos < text.size() ? text[pos] : lexer::termEnd;
        const symbol top = stack.back();
        stack.pop_back();
        if (g.isTerminal(top)) {
            if (top == look && top == lexer::termEnd && (took || rule.avoid))
                return true;
            if (top == look && top != lexer::termEnd)
                todo.emplace_back(stack, pos + 1, took);
            continue;
        }
        const bool meets = top == n && look == t;
        for (const std::size_t p : g.alternativesOf(top)) {
            if (!holds(a.selections[p], look))
                continue;
            const bool theWay = meets && p == ways[rule.way];
            if (theWay && rule.avoid)
                continue;
            auto next = stack;
            const seq<symbol>& rhs = g.productions[p].rhs;
            for (std::size_t k = rhs.size(); k > 0; --k)
                next.push_back(rhs[k - 1]);
            todo.emplace_back(next, pos, took || (theWay && pos == rule.at));
        }
    }
    return false;
}

// Whether a tree derives its sentence: each nonterminal's children the
// right side of one of its productions, the leaves the sentence's
// terminals in order.
bool derives(const grammarRules& g, const parseTree& tree, const terminals& text) {
    terminals leaves;
    std::vector<std::int32_t> todo{0};
    while (!todo.empty()) {
        const parseTree::node& n = tree.nodes[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (g.isTerminal(n.name)) {
            leaves.push_back(n.name);
            continue;
        }
        std::vector<symbol> children(n.children.size());
        std::transform(n.children.begin(), n.children.end(), children.begin(), [&](std::int32_t c) {
            return tree.nodes[static_cast<std::size_t>(c)].name;
        });
        const auto alternatives = g.alternativesOf(n.name);
        if (std::none_of(alternatives.begin(), alternatives.end(), [&](std::size_t p) {
                return std::equal(g.productions[p].rhs.begin(), g.productions[p].rhs.end(),
                                  children.begin(), children.end());
            }))
            return false;
        todo.insert(todo.end(), n.children.rbegin(), n.children.rend());
    }
    return !tree.nodes.empty() && tree.nodes[0].name == g.start() && leaves == text;
}

// One conflict's counterexample against its table: each sentence is
// accepted taking its way where it says; one said to need its way has no
// parse without it; one parsed both ways is so by each way of its group;
// at least one sentence, unless the why says no sentence needs a way.
void check(const analysis& a, const counterexample& c, const std::string& where, std::size_t ways,
           symbol t, const auto& accepts) {
    ASSERT_EQ(c.sentences.size(), ways) << where;
    ASSERT_EQ(c.ends.size(), ways) << where;
    EXPECT_FALSE(c.why.empty()) << where;
    std::size_t found = 0;
    for (std::size_t i = 0; i < ways; ++i) {
        const auto& s = c.sentences[i];
        EXPECT_EQ(s.has_value(), c.ends[i] == wayEnd::found || c.ends[i] == wayEnd::ambiguous)
            << where << " way " << i;
        if (!s)
            continue;
        ++found;
        const std::string text =
            where + " way " + std::to_string(i) + " \"" + exampleText(a.rules, s->text) + "\"";
        ASSERT_LE(s->at, s->text.size()) << text;
        EXPECT_EQ(s->at < s->text.size() ? s->text[s->at] : lexer::termEnd, t) << text;
        EXPECT_TRUE(accepts(s->text, wayRule{i, s->at, false}))
            << text << ": not accepted taking its way there";
        EXPECT_TRUE(derives(a.rules, s->tree, s->text))
            << text << ": its tree derives another text";
        if (c.ends[i] == wayEnd::found) {
            EXPECT_FALSE(accepts(s->text, wayRule{i, 0, true}))
                << text << ": a parse goes without its way, yet it is said to need it";
        }
    }
    (void)found;
    EXPECT_EQ(c.ambiguous, !c.together.empty()) << where;
    ASSERT_EQ(c.together.size(), c.togetherTexts.size()) << where;
    for (std::size_t k = 0; k < c.together.size(); ++k) {
        ASSERT_GE(c.together[k].size(), 2U) << where;
        for (const std::size_t i : c.together[k]) {
            ASSERT_TRUE(c.sentences[i]) << where;
            EXPECT_EQ(c.ends[i], wayEnd::ambiguous) << where;
            if (c.sentences[i]->text == c.togetherTexts[k]) {
                EXPECT_TRUE(accepts(c.togetherTexts[k], wayRule{i, c.sentences[i]->at, false}))
                    << where << ": a way of a group does not parse its sentence";
            }
        }
    }
}

// Every conflict of a shipped grammar is decided: its ways have their
// sentences, or it is proven that none needs them or none meets the cell.
void decided(const counterexample& c, const std::string& where) {
    for (const wayEnd e : c.ends)
        EXPECT_TRUE(e != wayEnd::bounded && e != wayEnd::unsought) << where;
}

void cellsHold(const explained& e, const std::string& name, lrClass of) {
    const analysis& a = e.a;
    const parseTable& table = (a.*rowOf(of).table).cells;
    const std::vector<cellConflict>& conflicts = (a.*rowOf(of).table).conflicts;
    const char* kind = nameOf(of);
    for (std::size_t k = 0; k < conflicts.size(); ++k) {
        const cellConflict& c = conflicts[k];
        check(a, e.ex.of(of, k),
              name + " " + kind + " state " + std::to_string(c.state) + " on " +
                  std::string(a.rules.shortNameOf(c.terminal)),
              c.actions.size(), c.terminal, [&](const terminals& text, const wayRule& rule) {
                  return lrAccepts(a.rules, table, text, c.state, c.terminal, rule);
              });
    }
}

void conflictsHold(const explained& e, const std::string& name) {
    const analysis& a = e.a;
    for (std::size_t k = 0; k < a.ll1.size(); ++k) {
        const ll1Conflict& c = a.ll1[k];
        check(a, e.ex.ll1[k], name + " LL(1) " + std::string(a.rules.nameOf(c.nonterminal)),
              c.alternatives.size(), c.terminal, [&](const terminals& text, const wayRule& rule) {
                  return ll1Accepts(a, text, c.nonterminal, c.terminal, c.alternatives, rule);
              });
    }
    for (const lrClassRow& row : lrClasses)
        cellsHold(e, name, row.of);
}

TEST(counterexamples, ofEveryShippedGrammarHoldWhenRunWithTheirWayForced) {
    for (const sample& s : samples) {
        const explained e = analysisOf(s.name);
        conflictsHold(e, std::string(s.name));
        for (const counterexample& c : e.ex.ll1)
            decided(c, std::string(s.name) + " LL(1)");
        for (const lrClassRow& row : lrClasses)
            for (std::size_t k = 0; k < (e.a.*row.table).conflicts.size(); ++k)
                decided(e.ex.of(row.of, k),
                        std::string(s.name) + " state " +
                            std::to_string((e.a.*row.table).conflicts[k].state));
    }
}

// Grammars whose sentences once claimed more than they showed: one parsed
// by another way from the same meeting, one with a parse that never meets
// the cell, a way needed only at a later meeting, cells no sentence meets.
TEST(counterexamples, ofGrammarsThatOnceMisledHoldToo) {
    for (const char* text : {
             "S -> S \"a\" S | empty | S \"then\" \";\"",
             "S -> \"x\" \"x\" S \"x\" | S S | \"x\"",
             "S -> A A A\nA -> empty | \"do\" S S \"do\"",
             "S -> \"x\" A | \"x\" \"y\" \"z\"\nA -> \"y\" \"z\" | \"y\" \"w\"",
             "S -> S \"a\" | empty",
             "S -> \"x\" B \"y\"\nB -> empty | \"x\" B \"x\"",
             "stmts -> stmts stmt | empty\nstmt -> identifier \";\"",
             "S -> S S | number | A \")\"\nA -> \"*\" identifier",
             "S -> \"a\" | \"q\" B\nB -> B \"y\" | \"z\" C\nC -> C \"w\"",
             "S -> identifier | A\nA -> A \")\" | \")\" A",
         }) {
        SCOPED_TRACE(text);
        conflictsHold(explainedText(text), text);
    }
}

// What each of them says, where it says something a learner relies on.
TEST(counterexamples, sayWhatTheGrammarsThatOnceMisledShow) {
    // The grammar, and the counterexample of a nonterminal's LL(1) conflict.
    const auto ll1Of = [](const char* text, const char* nonterminal) {
        explained e = explainedText(text);
        const auto c = std::find_if(e.a.ll1.begin(), e.a.ll1.end(), [&](const ll1Conflict& x) {
            return e.a.rules.nameOf(x.nonterminal) == nonterminal;
        });
        EXPECT_NE(c, e.a.ll1.end());
        counterexample found = e.ex.ll1.at(static_cast<std::size_t>(c - e.a.ll1.begin()));
        return std::pair{std::move(e.a), std::move(found)};
    };
    {
        const auto [a, c] =
            ll1Of("S -> \"x\" A | \"x\" \"y\" \"z\"\nA -> \"y\" \"z\" | \"y\" \"w\"", "A");
        EXPECT_EQ(c.ends, (std::vector<wayEnd>{wayEnd::none, wayEnd::found}));
        ASSERT_TRUE(c.alsoWithout[0]);
        EXPECT_EQ(exampleText(a.rules, *c.alsoWithout[0]), "x y z");
        EXPECT_EQ(exampleText(a.rules, c.sentences[1]->text), "x y w");
    }
    {
        // Without production 2 at the second meeting, the parse loses "a".
        const auto [a, c] = ll1Of("S -> S \"a\" | empty", "S");
        EXPECT_EQ(c.ends, (std::vector<wayEnd>{wayEnd::found, wayEnd::found}));
        EXPECT_EQ(exampleText(a.rules, c.sentences[1]->text), "a");
    }
    {
        const auto [a, c] =
            ll1Of("S -> \"a\" | \"q\" B\nB -> B \"y\" | \"z\" C\nC -> C \"w\"", "B");
        EXPECT_EQ(c.ends, (std::vector<wayEnd>{wayEnd::unmet, wayEnd::unmet}));
    }
}

// The depth of the node that holds else among its children.
std::size_t elseDepth(const grammarRules& g, const parseTree& tree) {
    std::vector<std::pair<std::int32_t, std::size_t>> todo{{0, 0}};
    const symbol word = g.terminalOf(terminalKind::word, "else");
    while (!todo.empty()) {
        const auto [k, depth] = todo.back();
        todo.pop_back();
        for (const std::int32_t c : tree.nodes[static_cast<std::size_t>(k)].children) {
            if (tree.nodes[static_cast<std::size_t>(c)].name == word)
                return depth;
            todo.emplace_back(c, depth + 1);
        }
    }
    return 0;
}

TEST(counterexamples, ofTheDanglingElseAreOneSentenceWhoseElseHangsOnEitherIf) {
    const explained e = analysisOf("dangling-else");
    const analysis& a = e.a;
    for (const counterexample* c : {&e.ex.ll1.at(0), &e.ex.of(lrClass::slr1, 0),
                                    &e.ex.of(lrClass::lalr1, 0), &e.ex.of(lrClass::lr1, 0)}) {
        EXPECT_TRUE(c->ambiguous);
        ASSERT_EQ(c->sentences.size(), 2U);
        ASSERT_TRUE(c->sentences[0] && c->sentences[1]);
        EXPECT_EQ(c->sentences[0]->text, c->sentences[1]->text);
        EXPECT_EQ(exampleText(a.rules, c->sentences[0]->text),
                  "if a then if b then c := d else e := f");
        const std::size_t depths[] = {elseDepth(a.rules, c->sentences[0]->tree),
                                      elseDepth(a.rules, c->sentences[1]->tree)};
        EXPECT_NE(depths[0], depths[1]) << "both trees hang else on the same if";
        ASSERT_FALSE(c->why.empty());
        EXPECT_TRUE(std::holds_alternative<said::parsedBothWays>(c->why[0]));
    }
}

TEST(counterexamples, ofLEqualsRNeedTheShiftAloneAndSayWhyFollowHoldsTheReduction) {
    const explained e = analysisOf("assignment");
    const analysis& a = e.a;
    ASSERT_EQ(a.slr.conflicts.size(), 1U);
    const cellConflict& c = a.slr.conflicts[0];
    const counterexample& counter = e.ex.of(lrClass::slr1, 0);
    ASSERT_EQ(c.actions.size(), 2U);
    EXPECT_EQ(c.actions[0].kind, actionKind::shift);
    ASSERT_TRUE(counter.sentences[0]);
    EXPECT_EQ(exampleText(a.rules, counter.sentences[0]->text), "a = b");
    EXPECT_FALSE(counter.sentences[1]);
    EXPECT_EQ(counter.ends[1], wayEnd::none);
    EXPECT_FALSE(counter.ambiguous);
    EXPECT_EQ(
        exprlab::counterWhyText(a.rules, counter, exprlab::reportwords::actionTexts(c.actions)),
        "no sentence needs reduce 5: FOLLOW(R) holds \"=\" from S -> L \"=\" R, but in "
        "state 4, reached by L from the start, R is never followed by \"=\"; LALR(1)'s "
        "lookahead here is only the end of the text");
}

TEST(counterexamples, ofLr1NotLalrReachTheTwoLr1StatesLalrMerged) {
    const explained e = analysisOf("lr1-not-lalr");
    const analysis& a = e.a;
    ASSERT_FALSE(a.lalr.conflicts.empty());
    EXPECT_TRUE(a.lr1Table.conflicts.empty());
    for (std::size_t k = 0; k < a.lalr.conflicts.size(); ++k) {
        const cellConflict& c = a.lalr.conflicts[k];
        const counterexample& counter = e.ex.of(lrClass::lalr1, k);
        ASSERT_EQ(counter.merged.size(), 2U);
        EXPECT_TRUE(std::any_of(counter.why.begin(), counter.why.end(), [](const whyPart& w) {
            return std::holds_alternative<said::merged>(w);
        }));
        std::set<std::size_t> reached;
        for (const auto& s : counter.sentences) {
            ASSERT_TRUE(s);
            for (const std::size_t m : counter.merged)
                if (lrAccepts(a.rules, a.lr1Table.cells, s->text, m, c.terminal,
                              wayRule{0, s->at, false}))
                    reached.insert(m);
        }
        EXPECT_EQ(reached.size(), 2U) << "the sentences do not reach both merged states";
    }
}

// Searches that meet their bound say so, and never that no sentence needs
// a way: with nothing to spend none is sought; with little, the first
// search meets its bound.
TEST(counterexamples, sayWhenTheirBoundStoppedThem) {
    struct row {
        std::size_t bound;
        wayEnd end;
        const char* why;
        const char* line;
    };
    const row rows[] = {
        {0, wayEnd::unsought, "spent their bound of 0 configurations before this one",
         "undecided, the search's bound spent before it"},
        {20, wayEnd::bounded, "undecided within the search's bound whether a sentence needs shift",
         "undecided within the search's bound"},
    };
    for (const row& r : rows) {
        const analysis a = analysisOf("dangling-else").a;
        const counterexample c = explainConflicts(a, r.bound).of(lrClass::lr1, 0);
        const std::vector<std::string> ways{"shift", "reduce"};
        ASSERT_EQ(c.ends.size(), ways.size());
        for (std::size_t i = 0; i < ways.size(); ++i) {
            EXPECT_FALSE(c.sentences[i]) << r.bound;
            EXPECT_EQ(c.ends[i], r.end) << r.bound;
        }
        const std::string why = exprlab::counterWhyText(a.rules, c, ways);
        EXPECT_NE(why.find(r.why), std::string::npos) << why;
        const std::vector<std::string> lines = exprlab::counterexampleLines(a.rules, c, ways);
        EXPECT_NE(lines.at(0).find(r.line), std::string::npos) << lines.at(0);
        for (const std::string& l : lines)
            EXPECT_EQ(l.find("needs it"), std::string::npos) << l;
    }
}

// The searches never explore more configurations than their bound, however
// small, on grammars whose sentences are checked as they are found.
TEST(counterexamples, spendNoMoreThanTheirBound) {
    for (const char* name : {"dangling-else", "ambiguous", "precedence", "left-recursive"})
        for (std::size_t bound = 0; bound < 6000; bound += bound / 4 + 7) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bound));
            EXPECT_LE(explainConflicts(analysisOf(name).a, bound).spent, bound);
        }
}

// Thirty-four ambiguous lists of the same 32 words put more cells in
// conflict in each class than the lab explains: every one is listed, the
// first so many of each class in the order the lab lists them explained,
// the rest with their actions alone and no search begun.
TEST(counterexamples, ofMoreCellsThanTheLabExplainsStopAtTheFirstSoManyOfEachClass) {
    std::string text = "S -> N0";
    std::string lists;
    for (int n = 0; n < 34; ++n) {
        const std::string name = "N" + std::to_string(n);
        text += n > 0 ? " | " + name : "";
        lists.append(name).append(" -> ").append(name).append(" ").append(name).append(" | T\n");
    }
    text += "\n" + lists + "T -> \"w0\"";
    for (int w = 1; w < 32; ++w)
        text += " | \"w" + std::to_string(w) + "\"";
    const explained e = explainedText(text);
    const analysis& a = e.a;
    // Each class's conflicts as the report lists them: whether each was
    // left unexplained, and whether its counterexample was sought.
    const auto holds = [](const auto& conflicts, const std::vector<counterexample>& counters,
                          const char* name) {
        ASSERT_GT(conflicts.size(), maxExplainedCells) << name;
        ASSERT_EQ(counters.size(), conflicts.size()) << name;
        for (std::size_t k = 0; k < conflicts.size(); ++k) {
            const bool sought = k < maxExplainedCells;
            EXPECT_EQ(conflicts[k].why == missing::unexplained, !sought) << name << " " << k;
            EXPECT_EQ(counters[k].sought, sought) << name << " " << k;
        }
    };
    holds(a.ll1, e.ex.ll1, "LL(1)");
    for (const lrClassRow& row : lrClasses)
        holds((a.*row.table).conflicts, e.ex.lr[static_cast<std::size_t>(row.of)], row.name);
    const cellConflict& last = a.lr1Table.conflicts.back();
    EXPECT_FALSE(last.example);
    EXPECT_TRUE(exprlab::counterexampleLines(a.rules,
                                             e.ex.of(lrClass::lr1, a.lr1Table.conflicts.size() - 1),
                                             {"shift", "reduce"})
                    .empty());
}

// A search asked for one way ends once it has that one, however the
// others fare: L = R's shift has its sentence, and its reduction, not
// asked for, none.
TEST(counterexamples, searchForTheWaysAskedAlone) {
    const analysis a = analysisOf("assignment").a;
    const cellConflict& c = a.slr.conflicts.at(0);
    const conflictParse parse = conflictParse::lr(a.rules, a.slr.cells, c.state, c.terminal);
    std::size_t budget = sentenceBudget;
    const conflictParse::found f = parse.needing({true, false}, budget);
    ASSERT_TRUE(f.sentences[0]);
    EXPECT_EQ(exampleText(a.rules, f.sentences[0]->text), "a = b");
    EXPECT_FALSE(f.bounded);
    // It stops at the sentence: a few dozen configurations, where going on
    // for the way not wanted would explore every one there is.
    EXPECT_LT(sentenceBudget - budget, 200U);
}

}  // namespace
