// The techniques the lab derives from a grammar, against the programs and
// against each other. On the built-in grammar the derived descent prints
// what callcheck prints and the derived shift-reduce parse what shiftcheck
// prints, on every row of the shared table and on random texts; the
// derived walk gives tablecheck's verdict. On every sample grammar the walk
// and the descent decide alike, at the same lexeme.
#include "exprlab/derive.h"
#include "exprlab/labdescent.h"
#include "exprlab/labshift.h"
#include "exprlab/labwalk.h"

#include "testsupport/checkcases.h"
#include "testsupport/texts.h"
#include "testsupport/wholecheck.h"

#include "callcheck/printout.h"
#include "shiftcheck/printout.h"

#include "grammar/analysis.h"
#include "grammar/builtin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

grammar::analysis analysed(std::string_view text) {
    const grammar::readResult r = grammar::read(text);
    EXPECT_TRUE(r.ok());
    grammar::analysed a = grammar::analyse(r.read);
    EXPECT_TRUE(a.done);
    return std::move(*a.done);
}

// A watcher that keeps the lexeme at hand where its technique decides.
struct stopWatch : lexer::silent {
    int* handed;
    int* stop;
    void lexeme(const lexer::lexem& /*l*/) const { ++*handed; }
    void step(const tablecheck::walkStep& /*s*/) const {}
    void decides(const tablecheck::walkStep& /*s*/, int /*r*/) const { *stop = *handed; }
    void enter(std::uint32_t /*procedure*/) const {}
    void tested(const callcheck::descentTest& /*t*/) const {}
    void took(std::int32_t /*term*/) const {}
    void left(std::uint32_t /*procedure*/, bool /*recognised*/) const {}
    void decides(const callcheck::descentTest& /*t*/) const { *stop = *handed; }
};

struct verdict {
    int result;
    int stop;
    std::string printed;
};

verdict descent(const grammar::analysis& a, const std::string& text) {
    int handed = 0;
    int stop = 0;
    const auto [result, lexemes] = lexer::overText(text.c_str(), [&](lexer::lexAnalyzer& l) {
        exprlab::descentParser<stopWatch> p(a.rules, a.selections, stopWatch{{}, &handed, &stop});
        return p.parse(&l);
    });
    return {result, stop, callcheck::printed(result, lexemes, callcheck::cCnt)};
}

verdict walk(const tablecheck::graphData& g, const std::string& text) {
    int handed = 0;
    int stop = 0;
    const int result = lexer::overText(text.c_str(), [&](lexer::lexAnalyzer& l) {
                           exprlab::walkParser<stopWatch> p(g, stopWatch{{}, &handed, &stop});
                           return p.parse(&l);
                       }).first;
    return {result, stop, ""};
}

std::string shift(const grammar::analysis& a, const std::string& text) {
    std::int32_t moves = 0;
    const int result = lexer::overText(text.c_str(), [&](lexer::lexAnalyzer& l) {
                           exprlab::shiftParser<shiftcheck::silentShift> p(a.rules, a.slr, {});
                           const int r = p.parse(&l);
                           moves = p.moves();
                           return r;
                       }).first;
    return shiftcheck::printed(result, moves);
}

std::vector<std::string> texts() {
    std::vector<std::string> out(checkCases().size());
    std::transform(checkCases().begin(), checkCases().end(), out.begin(),
                   [](const checkCase& c) { return c.text; });
    // The same texts on every run, so that a failure can be seen again.
    std::mt19937 random(2026);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const char pieces[][3] = {"a", "7", "+", "-", "*", "/", "(", ")", " ", "bc", "#"};
    for (int n = 0; n < 400; ++n) {
        std::string text;
        for (int k = std::uniform_int_distribution<>(0, 12)(random); k > 0; --k)
            text += pieces[std::uniform_int_distribution<>(0, 10)(random)];
        out.push_back(text);
    }
    return out;
}

TEST(derivedRuns, printWhatTheProgramsPrintOnTheBuiltInGrammar) {
    const grammar::analysis a = analysed(grammar::builtinText);
    const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text);
        const checkResult calls = callCheck(text);
        const verdict byDescent = descent(a, text);
        EXPECT_EQ(byDescent.printed, callOutput(calls.result, calls.lexemes, calls.count));
        const checkResult shifts = shiftCheck(text);
        EXPECT_EQ(shift(a, text), shiftOutput(shifts.result, shifts.count));
        EXPECT_EQ(walk(g, text).result == 0, tableCheck(text).result == 0);
    }
}

TEST(derivedRuns, walkAndDescentDecideAlikeOnEveryGrammar) {
    for (const grammar::sample& s : grammar::samples) {
        const grammar::analysis a = analysed(s.text);
        if (a.props.leftCycle)
            continue;
        const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
        for (const std::string& text : texts()) {
            SCOPED_TRACE(std::string(s.name) + ": " + text);
            const verdict byDescent = descent(a, text);
            const verdict byWalk = walk(g, text);
            EXPECT_EQ(byWalk.result == 0, byDescent.result == 0);
            EXPECT_EQ(byWalk.stop, byDescent.stop);
        }
    }
}

// Nesting takes memory, not the machine's stack: ten thousand levels deep.
TEST(derivedRuns, nestDeeperThanAStackWithoutRecursing) {
    const grammar::analysis a = analysed(grammar::builtinText);
    const std::string deep = repeat("(", 100000) + "a" + repeat(")", 100000);
    EXPECT_EQ(descent(a, deep).result, 0);
    EXPECT_EQ(walk(exprlab::walkGraphOf(a.rules, a.selections), deep).result, 0);
    EXPECT_EQ(shift(a, deep).substr(0, 12), "\nAll right.\n");
}

}  // namespace
