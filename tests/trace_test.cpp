// The tracer in process: for every row of the shared table its figures are
// the programs' (the table walk's result and steps, the descent's result,
// lexemes and cCnt) and both techniques stop at the same byte; for every
// kind of failure, where they stop and what the verdict says.
#include "tests/checkcases.h"
#include "tests/texts.h"

#include "exprtrace/explain.h"
#include "exprtrace/tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

TEST(trace, givesThePrintedFiguresAndOneStopForBoth) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        const exprtrace::summary s = exprtrace::summarize(c.text);
        EXPECT_EQ(s.tableOutput, tableOutput(c.tableResult, c.steps));
        EXPECT_EQ(s.callOutput, callOutput(c.callResult, c.lexemes, c.cCnt));
        EXPECT_EQ(s.walkStop, s.callStop);
        EXPECT_EQ(s.walkStop < 0, c.tableResult == 0);
    }
}

exprtrace::summary summaryWith(const std::string& text, exprtrace::descentRun descent,
                               std::string* lines = nullptr) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = lines != nullptr ? open_memstream(&buffer, &size) : nullptr;
    exprtrace::output out(memory);
    exprtrace::options verdictOnly{false, false, false, true, true, descent};
    exprtrace::summary s = exprtrace::trace(text, verdictOnly, out);
    if (memory != nullptr) {
        (void)std::fclose(memory);
        *lines = buffer;
        std::free(buffer);
    }
    return s;
}

// Where the watched descent would need too much stack, the page runs it
// as callcheck does, or not at all: the figures it gives are the same.
TEST(trace, runsTheDescentUnwatchedOrNotAtAllWithTheSameFigures) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        const exprtrace::summary unwatched = summaryWith(c.text, exprtrace::descentRun::unwatched);
        EXPECT_TRUE(unwatched.descentRan);
        EXPECT_EQ(unwatched.callOutput, callOutput(c.callResult, c.lexemes, c.cCnt));
        std::string lines;
        const exprtrace::summary skipped =
            summaryWith(c.text, exprtrace::descentRun::skipped, &lines);
        EXPECT_FALSE(skipped.descentRan);
        EXPECT_EQ(skipped.tableOutput, tableOutput(c.tableResult, c.steps));
        EXPECT_NE(lines.find(", \"callcheck\": null, \"stop\": "), std::string::npos) << lines;
    }
}

struct stopCase {
    const char* meaning;
    std::string text;
    std::int32_t byte;
    std::string found;
    std::vector<std::string> expected;
    std::string why;
};

const std::vector<std::string> operand{"identifier", "number", "("};
const std::vector<std::string> afterOperand{"end of text", "*", "+", "-", "/"};
const std::vector<std::string> insideParens{")", "*", "+", "-", "/"};

const stopCase stopCases[] = {
    {"a ')' without '('", "a)", 1, ")", afterOperand, "a \")\" without \"(\""},
    {"a '(' never closed", "a+(b", 4, "end of text", insideParens,
     "the \"(\" at byte 2 is never closed"},
    {"a character of no lexeme", "a#b", 1, "#", afterOperand, "no character of the language"},
    {"the same, first", "#", 0, "#", operand, "no character of the language"},
    {"a high byte", "a\xff", 1, "\\xff", afterOperand, "no character of the language"},
    {"an operand missing at the end", "a+", 2, "end of text", operand, "ends too early"},
    {"an operand missing before an operator", "a+*b", 2, "*", operand, "operand is missing"},
    {"two operands in a row", "a b", 2, "b", afterOperand, "cannot follow"},
    {"nothing", " ", 1, "end of text", operand, "holds no expression"},
};

TEST(trace, explainsEveryKindOfFailure) {
    for (const stopCase& c : stopCases) {
        SCOPED_TRACE(c.meaning);
        const exprtrace::summary s = exprtrace::summarize(c.text);
        EXPECT_EQ(s.walkStop, c.byte);
        EXPECT_EQ(s.callStop, c.byte);
        EXPECT_EQ(s.found, c.found);
        std::vector<std::string> expected(s.expected.size());
        std::transform(s.expected.begin(), s.expected.end(), expected.begin(),
                       exprtrace::termLongName);
        EXPECT_EQ(expected, c.expected);
        EXPECT_NE(s.why.find(c.why), std::string::npos) << s.why;
    }
}

}  // namespace
