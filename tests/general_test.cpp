// The general parsers: Earley's chart item by item against small
// reference charts (an ambiguous grammar, empty productions, a cycle), the
// trees and where they part, the derivations, CYK's table; and on every
// shipped sample, every tree of its example spelt back to its text.
#include "exprlab/general.h"
#include "exprlab/generalreport.h"

#include "grammar/analysis.h"
#include "grammar/notation/reader.h"
#include "grammar/samples.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using grammar::itemHow;

grammar::analysis analysed(const std::string& text) {
    const grammar::readResult r = grammar::read(text);
    EXPECT_TRUE(r.ok()) << text;
    grammar::analysed a = grammar::analyse(r.read, grammar::depth::runs);
    EXPECT_TRUE(a.done) << a.refused;
    return std::move(*a.done);
}

// An item of a reference chart: production, dot, origin, how, and where it
// came from and by (set, place; -1 none).
struct chartRow {
    int set;
    int production;
    int dot;
    int origin;
    itemHow how;
    grammar::itemAt from;
    grammar::itemAt by;
};

void expectChart(const grammar::earleyChart& c, const std::vector<chartRow>& rows) {
    std::size_t k = 0;
    for (std::size_t s = 0; s < c.sets.size(); ++s)
        for (std::size_t i = 0; i < c.sets[s].size(); ++i, ++k) {
            ASSERT_LT(k, rows.size()) << "more items than the reference, in set " << s;
            const chartRow& r = rows[k];
            const grammar::earleyItem& item = c.sets[s][i];
            SCOPED_TRACE("item " + std::to_string(s) + ":" + std::to_string(i));
            EXPECT_EQ(r.set, static_cast<int>(s));
            EXPECT_EQ(r.production, item.production);
            EXPECT_EQ(r.dot, item.dot);
            EXPECT_EQ(r.origin, item.origin);
            EXPECT_EQ(r.how, item.how);
            EXPECT_EQ(r.from, item.from);
            EXPECT_EQ(r.by, item.by);
        }
    EXPECT_EQ(k, rows.size());
}

constexpr itemHow start = itemHow::start;
constexpr itemHow predict = itemHow::predict;
constexpr itemHow scan = itemHow::scan;
constexpr itemHow complete = itemHow::complete;
constexpr grammar::itemAt none{};

// S -> S "+" S | identifier over a+b+c: two trees, parting at the root,
// which one production derives over two splits.
TEST(general, chartsTheAmbiguousSumAndPartsItsTreesAtTheRoot) {
    const grammar::analysis a = analysed("S -> S \"+\" S | identifier");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a+b+c");
    expectChart(r.earley.chart,
                {
                    {0, 0, 0, 0, start, none, none},        {0, 1, 0, 0, predict, {0, 0}, none},
                    {0, 2, 0, 0, predict, {0, 0}, none},    {1, 2, 1, 0, scan, {0, 2}, none},
                    {1, 0, 1, 0, complete, {0, 0}, {1, 0}}, {1, 1, 1, 0, complete, {0, 1}, {1, 0}},
                    {2, 1, 2, 0, scan, {1, 2}, none},       {2, 1, 0, 2, predict, {2, 0}, none},
                    {2, 2, 0, 2, predict, {2, 0}, none},    {3, 2, 1, 2, scan, {2, 2}, none},
                    {3, 1, 3, 0, complete, {2, 0}, {3, 0}}, {3, 1, 1, 2, complete, {2, 1}, {3, 0}},
                    {3, 0, 1, 0, complete, {0, 0}, {3, 1}}, {3, 1, 1, 0, complete, {0, 1}, {3, 1}},
                    {4, 1, 2, 2, scan, {3, 2}, none},       {4, 1, 2, 0, scan, {3, 4}, none},
                    {4, 1, 0, 4, predict, {4, 0}, none},    {4, 2, 0, 4, predict, {4, 0}, none},
                    {5, 2, 1, 4, scan, {4, 3}, none},       {5, 1, 3, 2, complete, {4, 0}, {5, 0}},
                    {5, 1, 3, 0, complete, {4, 1}, {5, 0}}, {5, 1, 1, 4, complete, {4, 2}, {5, 0}},
                    {5, 1, 1, 2, complete, {2, 1}, {5, 1}}, {5, 0, 1, 0, complete, {0, 0}, {5, 2}},
                    {5, 1, 1, 0, complete, {0, 1}, {5, 2}},
                });
    EXPECT_TRUE(r.earley.chart.sentence);
    const grammar::textTrees& t = r.earley.trees;
    EXPECT_EQ(exprlab::countText(a.rules, t.count), "2 trees");
    ASSERT_EQ(t.shown.size(), 2U);
    // Fewest nodes first, then the lower productions first in preorder:
    // (a+b)+c before a+(b+c).
    EXPECT_EQ(t.shown[0].productions, (std::vector<std::size_t>{1, 1, 2, 2, 2}));
    EXPECT_EQ(t.shown[1].productions, (std::vector<std::size_t>{1, 2, 1, 2, 2}));
    ASSERT_TRUE(t.ambiguity);
    EXPECT_EQ(a.rules.nameOf(t.ambiguity->nonterminal), "S");
    EXPECT_EQ(t.ambiguity->from, 0);
    EXPECT_EQ(t.ambiguity->to, 5);
    EXPECT_EQ(t.ambiguity->productions, (std::vector<std::size_t>{1}));
}

// A nullable nonterminal completes in the set it began in, both where its
// completion comes before the item that waits on it and after.
TEST(general, completesANullableNonterminalInItsOwnSet) {
    const grammar::analysis a = analysed("S -> A A \"b\"\nA -> \"a\" | empty");
    const exprlab::generalRuns r = exprlab::generalRun(a, "b");
    expectChart(r.earley.chart, {
                                    {0, 0, 0, 0, start, none, none},
                                    {0, 1, 0, 0, predict, {0, 0}, none},
                                    {0, 2, 0, 0, predict, {0, 1}, none},
                                    {0, 3, 0, 0, predict, {0, 1}, none},
                                    {0, 1, 1, 0, complete, {0, 1}, {0, 3}},
                                    {0, 1, 2, 0, complete, {0, 4}, {0, 3}},
                                    {1, 1, 3, 0, scan, {0, 5}, none},
                                    {1, 0, 1, 0, complete, {0, 0}, {1, 0}},
                                });
    EXPECT_EQ(exprlab::countText(a.rules, r.earley.trees.count), "1 tree");
}

// S -> A | "a", A -> S: S derives S, and the trees are endless; the
// smallest come first.
TEST(general, countsEndlesslyManyTreesWhereANonterminalDerivesItself) {
    const grammar::analysis a = analysed("S -> A | \"a\"\nA -> S");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a");
    expectChart(r.earley.chart, {
                                    {0, 0, 0, 0, start, none, none},
                                    {0, 1, 0, 0, predict, {0, 0}, none},
                                    {0, 2, 0, 0, predict, {0, 0}, none},
                                    {0, 3, 0, 0, predict, {0, 1}, none},
                                    {1, 2, 1, 0, scan, {0, 2}, none},
                                    {1, 0, 1, 0, complete, {0, 0}, {1, 0}},
                                    {1, 3, 1, 0, complete, {0, 3}, {1, 0}},
                                    {1, 1, 1, 0, complete, {0, 1}, {1, 2}},
                                });
    const grammar::textTrees& t = r.earley.trees;
    EXPECT_TRUE(t.count.infinite);
    EXPECT_EQ(exprlab::countText(a.rules, t.count).substr(0, 17), "infinitely many: ");
    ASSERT_EQ(t.shown.size(), 4U);
    for (std::size_t k = 0; k < t.shown.size(); ++k)
        EXPECT_EQ(t.shown[k].tree.nodes.size(), 2 + 2 * k) << k;
}

// The dangling else in miniature, i i x e x: the else hangs on either i,
// and the two ways to complete the start meet in the last set.
TEST(general, chartsTheDanglingElseInMiniature) {
    const grammar::analysis a = analysed("S -> \"i\" S | \"i\" S \"e\" S | \"x\"");
    const exprlab::generalRuns r = exprlab::generalRun(a, "i i x e x");
    expectChart(r.earley.chart,
                {
                    {0, 0, 0, 0, start, none, none},        {0, 1, 0, 0, predict, {0, 0}, none},
                    {0, 2, 0, 0, predict, {0, 0}, none},    {0, 3, 0, 0, predict, {0, 0}, none},
                    {1, 1, 1, 0, scan, {0, 1}, none},       {1, 2, 1, 0, scan, {0, 2}, none},
                    {1, 1, 0, 1, predict, {1, 0}, none},    {1, 2, 0, 1, predict, {1, 0}, none},
                    {1, 3, 0, 1, predict, {1, 0}, none},    {2, 1, 1, 1, scan, {1, 2}, none},
                    {2, 2, 1, 1, scan, {1, 3}, none},       {2, 1, 0, 2, predict, {2, 0}, none},
                    {2, 2, 0, 2, predict, {2, 0}, none},    {2, 3, 0, 2, predict, {2, 0}, none},
                    {3, 3, 1, 2, scan, {2, 4}, none},       {3, 1, 2, 1, complete, {2, 0}, {3, 0}},
                    {3, 2, 2, 1, complete, {2, 1}, {3, 0}}, {3, 1, 2, 0, complete, {1, 0}, {3, 1}},
                    {3, 2, 2, 0, complete, {1, 1}, {3, 1}}, {3, 0, 1, 0, complete, {0, 0}, {3, 3}},
                    {4, 2, 3, 1, scan, {3, 2}, none},       {4, 2, 3, 0, scan, {3, 4}, none},
                    {4, 1, 0, 4, predict, {4, 0}, none},    {4, 2, 0, 4, predict, {4, 0}, none},
                    {4, 3, 0, 4, predict, {4, 0}, none},    {5, 3, 1, 4, scan, {4, 4}, none},
                    {5, 2, 4, 1, complete, {4, 0}, {5, 0}}, {5, 2, 4, 0, complete, {4, 1}, {5, 0}},
                    {5, 1, 2, 0, complete, {1, 0}, {5, 1}}, {5, 2, 2, 0, complete, {1, 1}, {5, 1}},
                    {5, 0, 1, 0, complete, {0, 0}, {5, 2}},
                });
    EXPECT_EQ(exprlab::countText(a.rules, r.earley.trees.count), "2 trees");
    ASSERT_TRUE(r.earley.trees.ambiguity);
    EXPECT_EQ(r.earley.trees.ambiguity->productions, (std::vector<std::size_t>{1, 2}));
}

// The trees of the dangling else: the else hangs on either if.
TEST(general, findsBothTreesOfTheDanglingElse) {
    const grammar::analysis a = analysed(std::string(grammar::samples[8].text));
    ASSERT_EQ(grammar::samples[8].name, "dangling-else");
    const exprlab::generalRuns r = exprlab::generalRun(a, "if a then if b then c:=1 else d:=2");
    EXPECT_EQ(exprlab::countText(a.rules, r.earley.trees.count), "2 trees");
    ASSERT_TRUE(r.earley.trees.ambiguity);
    const grammar::parting& p = *r.earley.trees.ambiguity;
    EXPECT_EQ(p.from, 0);
    // Tree 1 hangs the else on the inner if: its root's production, the
    // if without an else, is the lower.
    EXPECT_EQ(p.productions, (std::vector<std::size_t>{1, 2}));
    EXPECT_TRUE(r.cyk.table.sentence);
}

// The text's terminals, leaf by leaf.
std::vector<grammar::symbol> yieldOf(const grammar::grammar& g, const grammar::parseTree& t) {
    std::vector<grammar::symbol> out;
    std::vector<std::int32_t> todo{0};
    while (!todo.empty()) {
        const grammar::parseTree::node& n = t.nodes[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (g.isTerminal(n.name))
            out.push_back(n.name);
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
            todo.push_back(*c);
    }
    return out;
}

// Every tree of every sample's example is a tree of that text, in their
// order, and Earley, CYK and the derivations agree with it.
TEST(general, spellsEveryTreeOfEverySampleBackToItsText) {
    for (const grammar::sample& s : grammar::samples) {
        SCOPED_TRACE(std::string(s.name));
        const grammar::analysis a = analysed(std::string(s.text));
        const exprlab::generalRuns r =
            exprlab::generalRun(a, std::string(s.example), {grammar::mostShownTrees, 1});
        ASSERT_TRUE(r.earley.chart.sentence);
        EXPECT_TRUE(r.cyk.table.sentence);
        const grammar::textTrees& t = r.earley.trees;
        ASSERT_FALSE(t.count.infinite);
        EXPECT_EQ(t.shown.size(), t.count.count);
        for (std::size_t k = 0; k < t.shown.size(); ++k) {
            EXPECT_EQ(yieldOf(a.rules, t.shown[k].tree), r.lexed.terminals) << k;
            if (k > 0) {
                EXPECT_LE(t.shown[k - 1].tree.nodes.size(), t.shown[k].tree.nodes.size()) << k;
            }
        }
        ASSERT_TRUE(r.earley.derivations);
        const grammar::derivations& d = *r.earley.derivations;
        ASSERT_FALSE(d.leftmost.empty());
        EXPECT_EQ(d.leftmost.back().symbols, r.lexed.terminals);
        EXPECT_EQ(d.rightmost.back().symbols, r.lexed.terminals);
        EXPECT_EQ(d.leftmost.size(), d.rightmost.size());
        EXPECT_EQ(d.leftmost.size(), t.shown[0].productions.size() + 1);
    }
}

// Every sample's normal form derives what the sample derives: on its
// example and on random texts of its words, Earley's verdict on the
// sample, CYK's on the normal form and Earley's on the normal form read
// back agree.
TEST(general, keepsEverySamplesLanguageInItsNormalForm) {
    std::mt19937 random(7);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    int sentences = 0;
    for (const grammar::sample& s : grammar::samples) {
        SCOPED_TRACE(std::string(s.name));
        const grammar::analysis a = analysed(std::string(s.text));
        std::vector<std::string> words;
        for (grammar::symbol t = 1; t < a.rules.terminalCount(); ++t)
            words.emplace_back(a.rules.kindOf(t) == grammar::terminalKind::identifier ? "a"
                               : a.rules.kindOf(t) == grammar::terminalKind::number
                                   ? "1"
                                   : std::string(a.rules.wordOf(t)));
        std::vector<std::string> texts{std::string(s.example), ""};
        for (int n = 0; n < 150; ++n) {
            std::string text;
            for (int k = std::uniform_int_distribution<>(1, 7)(random); k > 0; --k)
                text +=
                    words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)] +
                    " ";
            texts.push_back(text);
        }
        const exprlab::generalRuns first = exprlab::generalRun(a, texts[0]);
        ASSERT_TRUE(first.cyk.normal.form && first.cyk.normal.written.refused.empty());
        const grammar::analysis normal = analysed(first.cyk.normal.written.grammar);
        for (const std::string& text : texts) {
            const exprlab::generalRuns r = exprlab::generalRun(a, text);
            const exprlab::generalRuns again = exprlab::generalRun(normal, text);
            ASSERT_EQ(r.cyk.table.sentence, r.earley.chart.sentence) << text;
            ASSERT_EQ(again.earley.chart.sentence, r.earley.chart.sentence) << text;
            if (r.earley.chart.sentence)
                ++sentences;
        }
    }
    EXPECT_GT(sentences, 40);
}

// Each step rewrites the leftmost (rightmost) nonterminal; the rightmost
// forms mark the handle the step put there, an empty one too.
TEST(general, derivesLeftmostAndRightmostWithTheirHandles) {
    const grammar::analysis a = analysed("S -> \"a\" S B | empty\nB -> \"b\"");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a b");
    ASSERT_TRUE(r.earley.derivations);
    const grammar::derivations& d = *r.earley.derivations;
    const auto forms = [&](const std::vector<grammar::sententialForm>& fs) {
        std::vector<std::string> out;
        for (const grammar::sententialForm& f : fs) {
            std::string line;
            for (std::size_t k = 0; k <= f.symbols.size(); ++k) {
                if (static_cast<int>(k) == f.handleFrom)
                    line += "{";
                if (static_cast<int>(k) == f.handleTo)
                    line += "}";
                if (k == f.symbols.size())
                    break;
                line += static_cast<int>(k) == f.rewritten ? "*" : "";
                line += std::string(a.rules.shortNameOf(f.symbols[k])) + " ";
            }
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(forms(d.leftmost), (std::vector<std::string>{"*S ", "a *S B ", "a *B ", "a b "}));
    EXPECT_EQ(forms(d.rightmost),
              (std::vector<std::string>{"*S ", "{a S *B }", "a *S {b }", "a {}b "}));
}

// CYK's cells over the normal form: the nonterminals of the l lexemes
// from lexeme i, by name.
TEST(general, fillsTheCykTableOverTheNormalForm) {
    const grammar::analysis a = analysed("S -> S \"+\" S | identifier");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a+b");
    ASSERT_TRUE(r.cyk.normal.form);
    const auto& names = r.cyk.normal.form->names;
    const auto cell = [&](std::size_t i, std::size_t l) {
        std::string out;
        for (const std::int32_t m : r.cyk.table.cells[i][l - 1])
            out += (out.empty() ? "" : ",") + names[static_cast<std::size_t>(m)];
        return out;
    };
    EXPECT_EQ(cell(0, 1), "S0,S");
    EXPECT_EQ(cell(1, 1), "T_plus");
    EXPECT_EQ(cell(1, 2), "S_1");
    EXPECT_EQ(cell(0, 2), "");
    EXPECT_EQ(cell(0, 3), "S0,S");
    EXPECT_TRUE(r.cyk.table.sentence);
}

// A lexeme no item takes: the set after it is there, empty, and the last.
TEST(general, endsWithAnEmptySetWhereNoItemTakesTheLexeme) {
    const grammar::analysis a = analysed("S -> S \"+\" S | identifier");
    for (const char* text : {"+a", "a b"}) {
        const exprlab::generalRuns r = exprlab::generalRun(a, text);
        ASSERT_FALSE(r.earley.chart.sets.empty()) << text;
        EXPECT_TRUE(r.earley.chart.sets.back().empty()) << text;
        EXPECT_FALSE(r.earley.chart.sentence) << text;
        const std::vector<std::string> lines = exprlab::earleyText(a, r);
        EXPECT_EQ(lines.back().rfind("  no sentence of the grammar: no item of set", 0), 0U)
            << lines.back();
    }
}

// A byte no terminal begins: the sets up to it, no sentence, no trees.
TEST(general, stopsAtALexicalErrorWithTheSetsBeforeIt) {
    const grammar::analysis a = analysed("S -> S \"+\" S | identifier");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a+#b");
    EXPECT_TRUE(r.lexed.rejected);
    EXPECT_EQ(r.earley.chart.sets.size(), 3U);
    EXPECT_FALSE(r.earley.chart.sentence);
    EXPECT_TRUE(r.earley.trees.shown.empty());
    EXPECT_FALSE(r.earley.derivations);
    EXPECT_FALSE(r.cyk.table.sentence);
}

// Each bound holds whatever the grammar, and says it was met: the chart's
// items and links, the search for the trees, the derivations' symbols,
// the CYK table's lexemes and its pairs tried.
TEST(general, saysWhereEachBoundWasMet) {
    const grammar::analysis a = analysed("S -> S S | \"a\" | empty");
    const exprlab::generalRuns r = exprlab::generalRun(a, "a a a a a a");
    const std::vector<grammar::symbol>& text = r.lexed.terminals;
    const grammar::earleyChart cut = grammar::earley(a.rules, text, true, 40);
    EXPECT_TRUE(cut.bounded);
    EXPECT_FALSE(cut.sentence);
    EXPECT_LE(cut.work, 40U);
    const grammar::textTrees few = grammar::treesOf(a.rules, r.earley.chart, 4, 30);
    EXPECT_TRUE(few.bounded);
    EXPECT_LT(few.shown.size(), 4U);
    EXPECT_TRUE(few.count.infinite);
    const grammar::derivations unwritten =
        grammar::derivationsOf(a.rules, r.earley.trees.shown[0].tree, 10);
    EXPECT_TRUE(unwritten.tooLong);
    EXPECT_TRUE(unwritten.leftmost.empty() && unwritten.rightmost.empty());
    ASSERT_TRUE(r.cyk.normal.form);
    EXPECT_TRUE(grammar::cyk(*r.cyk.normal.form, text, 5).tooLong);
    const grammar::cykTable cutTable = grammar::cyk(*r.cyk.normal.form, text, 300, 10);
    EXPECT_TRUE(cutTable.bounded);
    EXPECT_FALSE(cutTable.sentence);
}

}  // namespace
