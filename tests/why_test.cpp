// Why: every chain of every shipped grammar followed through the grammar,
// link by link, as a learner would check it; a member has a chain exactly
// when the set holds it; every table entry has its sentence.
#include "exprlab/whywords.h"
#include "grammar/analysis.h"
#include "grammar/notation/reader.h"
#include "grammar/samples.h"

#include <gtest/gtest.h>

namespace {

using grammar::symbol;

// For indexing only: a negative symbol would turn into a huge index.
std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// Follows chains through a grammar and its sets. It holds only references, so both must outlive
// it. A place is a production and a position in its right side. first and follow return void
// because the ASSERT macros need it, and a failed one leaves only that method, not the test that
// called it.
struct checked {
    const grammar::grammar& g;
    const grammar::grammarSets& s;

    const grammar::production& prod(grammar::place p) const {
        return g.productions[static_cast<std::size_t>(p.first)];
    }
    // The position must lie inside the right side; an empty production has no place that can be
    // asked for.
    symbol symbolAt(grammar::place p) const {
        return prod(p).rhs[static_cast<std::size_t>(p.second)];
    }
    // Looks at the positions from from up to but not including to, so an empty range vanishes.
    bool vanish(grammar::place p, std::size_t from, std::size_t to) const {
        for (std::size_t k = from; k < to; ++k)
            if (!s.nullable[at(prod(p).rhs[k])])
                return false;
        return true;
    }

    // Each link names the place through which its production can begin with t: all before it must
    // vanish, and the symbol there is the left side of the next link or, at the last, t itself.
    // For "(" in FIRST(E) with E -> T E' and T -> "(" E ")", the links are position 0 of each: the
    // first finds T, the second "(".
    void first(symbol n, symbol t, const grammar::chain& c) const {
        ASSERT_FALSE(c.empty());
        EXPECT_EQ(prod(c[0]).lhs, n);
        for (std::size_t k = 0; k < c.size(); ++k) {
            EXPECT_TRUE(vanish(c[k], 0, static_cast<std::size_t>(c[k].second)));
            EXPECT_EQ(symbolAt(c[k]), k + 1 < c.size() ? prod(c[k + 1]).lhs : t);
        }
    }

    // The chain starts where n stands in a right side. While another link comes, all after the
    // place must vanish, so what follows the left side follows too, and the next place must hold
    // that left side. For ")" after Y: Y ends S -> X Y, then S stands in R -> "(" S ")", where ")"
    // comes next.
    void follow(symbol n, symbol t, const grammar::chain& c) const {
        ASSERT_FALSE(c.empty());
        EXPECT_EQ(symbolAt(c[0]), n);
        for (std::size_t k = 0; k + 1 < c.size(); ++k) {
            EXPECT_TRUE(
                vanish(c[k], static_cast<std::size_t>(c[k].second) + 1, prod(c[k]).rhs.size()));
            EXPECT_EQ(symbolAt(c[k + 1]), prod(c[k]).lhs);
        }
        const grammar::place last = c.back();
        // Nothing stands after the start symbol in production 0, so only the end of the text,
        // terminal 0, can follow there.
        if (last.first == 0) {
            EXPECT_EQ(t, 0);
        } else {
            // Otherwise the terminal must come from the rest of the same right side. Whether that
            // rest can vanish does not matter for a last link, so the answer is dropped.
            grammar::termSet rest = 0;
            (void)grammar::firstOfRest(s, prod(last).rhs, static_cast<std::size_t>(last.second) + 1,
                                       rest);
            EXPECT_TRUE(grammar::holds(rest, t));
        }
    }
};

TEST(why, everyChainOfEveryShippedGrammarHoldsLinkByLink) {
    for (const grammar::sample& sample : grammar::samples) {
        SCOPED_TRACE(sample.name);
        const grammar::analysed done = grammar::analyse(grammar::read(sample.text).read);
        ASSERT_TRUE(done.done);
        const grammar::analysis& a = *done.done;
        const grammar::grammar& g = a.rules;
        const grammar::reasons r = grammar::reasonsOf(g);
        const checked check{g, a.sets};
        // Begins after the augmented start symbol, which is left out of the check.
        for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
            SCOPED_TRACE(std::string(g.nameOf(n)));
            const std::int32_t p = r.nullableBy[at(n)];
            // Both ways at once: a reason without membership fails as well as membership without a
            // reason.
            EXPECT_EQ(p >= 0, a.sets.nullable[at(n)]);
            if (p >= 0) {
                const grammar::production& x = g.productions[static_cast<std::size_t>(p)];
                EXPECT_EQ(x.lhs, n);
                for (const symbol y : x.rhs)
                    EXPECT_TRUE(a.sets.nullable[at(y)]);
            }
            for (symbol t = 0; t < g.terminalCount(); ++t) {
                SCOPED_TRACE(std::string(g.shortNameOf(t)));
                EXPECT_EQ(!r.first[at(n)][at(t)].empty(), grammar::holds(a.sets.first[at(n)], t));
                EXPECT_EQ(!r.follow[at(n)][at(t)].empty(), grammar::holds(a.sets.follow[at(n)], t));
                // The link check takes an empty chain for a failure, so it is called only where
                // there is one.
                if (!r.first[at(n)][at(t)].empty())
                    check.first(n, t, r.first[at(n)][at(t)]);
                if (!r.follow[at(n)][at(t)].empty())
                    check.follow(n, t, r.follow[at(n)][at(t)]);
            }
        }
        // A cell may hold several actions where the grammar has conflicts, and each needs its own
        // sentence.
        for (std::size_t k = 0; k < a.slr.cells.states; ++k)
            for (symbol t = 0; t < g.terminalCount(); ++t)
                for (const grammar::action& act : a.slr.cells.at(k, t))
                    EXPECT_NE(exprlab::actionWhy(g, a.items, a.lr0, r, k, t, act), "");
        // Production 0, the added start, is passed over.
        for (std::size_t p = 1; p < g.productions.size(); ++p)
            for (symbol t = 0; t < g.terminalCount(); ++t) {
                if (grammar::holds(a.selections[p], t)) {
                    EXPECT_NE(exprlab::ll1Why(g, a.sets, r, p, t).find(" is in ["),
                              std::string::npos);
                }
            }
    }
}

// Each chain is the shortest: a round builds on the rounds before it alone,
// never on a fact of its own round, which may have come by a longer way.
TEST(why, givesTheShortestChain) {
    // In each row a longer way lies open to a search that uses facts too early. In the first, B ->
    // empty is written before A's rules, so a pass using it at once would explain A by A -> B,
    // though A -> empty needs no other fact. In the last, D also ends E, which ends C: three
    // links, where C -> D needs two.
    const struct {
        const char* grammar;
        const char* kind;  // nullable, first or follow
        const char* nonterminal;
        const char* terminal;
        const char* why;
    } rows[] = {
        {"S -> A \"x\"\nB -> empty\nA -> B | empty", "nullable", "A", "",
         "A is nullable: A -> empty"},
        {"S -> A\nB -> \"x\"\nA -> B | \"x\" \"y\"", "first", "A", "x",
         "\"x\" is in FIRST(A): A -> \"x\" \"y\" begins with \"x\""},
        {"S -> C \"x\"\nC -> E\nE -> D\nC -> D\nD -> \"d\"", "follow", "D", "x",
         "\"x\" is in FOLLOW(D): D ends C -> D, so what follows C follows D; \"x\" follows C in "
         "S -> C \"x\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.grammar);
        const grammar::analysed done = grammar::analyse(grammar::read(r.grammar).read);
        ASSERT_TRUE(done.done);
        const grammar::grammar& g = done.done->rules;
        const grammar::reasons why = grammar::reasonsOf(g);
        const symbol n = g.named(r.nonterminal);
        // The nullable row has no terminal, and its branch below does not use t.
        const symbol t = g.terminalOf(grammar::terminalKind::word, r.terminal);
        const std::string said = std::string(r.kind) == "nullable" ? exprlab::nullableWhy(g, why, n)
                                 : std::string(r.kind) == "first"
                                     ? exprlab::firstWhy(g, why, n, t)
                                     : exprlab::followWhy(g, why, n, t);
        EXPECT_EQ(said, r.why);
    }
}

// The sentence a learner reads, on the programs' grammar.
TEST(why, saysWhyAsALearnerReadsIt) {
    // The names used below, S, X, Y, Z and R, are those of the first sample, so this test depends
    // on which one stands first.
    const grammar::analysed done = grammar::analyse(grammar::read(grammar::samples[0].text).read);
    const grammar::grammar& g = done.done->rules;
    const grammar::reasons r = grammar::reasonsOf(g);
    EXPECT_EQ(
        exprlab::followWhy(g, r, g.named("Y"), g.terminalOf(grammar::terminalKind::word, ")")),
        "\")\" is in FOLLOW(Y): Y ends S -> X Y, so what follows S follows Y; \")\" follows S "
        "in R -> \"(\" S \")\"");
    EXPECT_EQ(exprlab::nullableWhy(g, r, g.named("Z")), "Z is nullable: Z -> empty");
}

}  // namespace
