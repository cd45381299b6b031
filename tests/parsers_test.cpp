// Both parsers in process: results and counts for the shared rows, the
// terminal codes each reads, and what only a running parser can show.
#include "testsupport/checkcases.h"
#include "testsupport/wholecheck.h"

#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

TEST(parsers, giveTheDocumentedResultsAndCounts) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        const checkResult table = tableCheck(c.text);
        EXPECT_EQ(table.result, c.tableResult);
        EXPECT_EQ(table.count, c.steps);
        EXPECT_EQ(table.lexemes, c.lexemes);
        const checkResult calls = callCheck(c.text);
        EXPECT_EQ(calls.result, c.callResult);
        EXPECT_EQ(calls.lexemes, c.lexemes);
        EXPECT_EQ(calls.count, c.cCnt);
        const checkResult shifts = shiftCheck(c.text);
        EXPECT_EQ(shifts.result, c.callResult);
        EXPECT_EQ(shifts.lexemes, c.lexemes);
        EXPECT_EQ(shifts.count, c.moves);
    }
}

struct wordCase {
    const char* text;
    std::vector<int> terms;  // then 0 for ever
};

const wordCase wordCases[] = {
    {"", {0}},
    {"(a)", {3, 1, 4, 0}},
    {"x-2*y", {1, 7, 2, 5, 1, 0}},
    {"12+b/(c)", {2, 6, 1, 8, 3, 1, 4, 0}},
    {"A+1", {lexer::termLexError, 6, 2, 0}},
};

// Reads terms.size() + 1 terminals through a parser's getWordIndex.
template <class read> std::vector<int> readAll(const wordCase& c, read next) {
    std::vector<int> got;
    for (std::size_t i = 0; i <= c.terms.size(); ++i)
        got.push_back(next());
    return got;
}

TEST(getWordIndex, givesEachWordItsCodeInBothParsers) {
    for (const wordCase& c : wordCases) {
        SCOPED_TRACE(c.text);
        std::vector<int> expected = c.terms;
        expected.push_back(0);
        lexer::textReader r1(c.text);
        lexer::lexAnalyzer a1(r1);
        tablecheck::parser tp;
        EXPECT_EQ(readAll(c, [&] { return tp.getWordIndex(&a1); }), expected);
        lexer::textReader r2(c.text);
        lexer::lexAnalyzer a2(r2);
        callcheck::parser cp;
        cp.lexSource = &a2;
        EXPECT_EQ(readAll(c, [&] { return cp.getWordIndex(); }), expected);
    }
}

TEST(getWordIndex, keepsTheAnalyzersCodeInTheLexeme) {
    lexer::textReader reader("(a)");
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser p;
    EXPECT_EQ(p.getWordIndex(&analyzer), 3);
    EXPECT_EQ(p.curLexem.code, -4);
    EXPECT_EQ(p.curLexem.lexText, "(");
}

// Both parsers test membership with one bit of a lookup derived from their
// sets: it must answer as each set does, for every terminal it has room for.
TEST(setLookup, answersAsTheSetsOfBothParsers) {
    const tablecheck::parser table;
    const callcheck::parser calls;
    const auto descent = calls.memberSets();
    for (std::int32_t t = -3; t < 40; ++t) {
        SCOPED_TRACE(t);
        for (std::uint32_t k = 0; k < table.choiceSets.size(); ++k) {
            EXPECT_EQ((table.choiceHits.of(t) >> k & 1U) != 0, table.choiceSets[k]->get(t));
            EXPECT_EQ((calls.setHits.of(t) >> k & 1U) != 0, descent[k]->get(t));
        }
    }
}

}  // namespace
