// Both programs as processes: standard output byte for byte and the exit
// status, for the shared rows, the command line itself, the deepest texts of
// the longest argument, and output that cannot be written.
#include "checkcases.h"
#include "process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace testing_support;

const std::string tablecheckPath = TABLECHECK_PATH;
const std::string callcheckPath = CALLCHECK_PATH;

std::string tableOutput(int result, long steps) {
    std::ostringstream out;
    out << (result == 0 ? "\nAll right.\n" : "\nError.\n") << steps;
    return out.str();
}

std::string callOutput(int result, long lexemes, long cCnt) {
    std::ostringstream out;
    out << '\n' << result << ' ' << lexemes << ' ' << cCnt;
    return out.str();
}

void expectRun(const std::string& program, const std::vector<std::string>& args,
               const std::string& out, int status, const processOptions& options = {}) {
    const processResult r = runProgram(program, args, options);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.err, "");
}

TEST(programs, writeExactlyTheVerdictAndCounts) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        expectRun(tablecheckPath, {c.text}, tableOutput(c.tableResult, c.steps), 0);
        expectRun(callcheckPath, {c.text}, callOutput(c.callResult, c.lexemes, c.cCnt), 0);
    }
}

TEST(programs, withoutAnArgumentComplainAndFail) {
    expectRun(tablecheckPath, {}, "Not operand.", 255);
    expectRun(callcheckPath, {}, "\n0 0 0", 255);
}

TEST(programs, readOnlyTheFirstArgument) {
    expectRun(tablecheckPath, {"a", "b"}, tableOutput(0, 17), 0);
    expectRun(callcheckPath, {"a+b*c", ")"}, callOutput(0, 6, 35), 0);
}

TEST(programs, reportOutputThatCannotBeWritten) {
    for (const std::string& program : {tablecheckPath, callcheckPath}) {
        const processResult r = runProgram(program, {"a"}, {0, "/dev/full"});
        EXPECT_EQ(r.status, 1) << program;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    }
}

std::string repeat(const std::string& s, long n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        out += s;
    return out;
}

// The longest argument Linux passes is 131071 bytes. Counts per nesting level
// or per operator follow from the cost of one level, as the shared rows show
// for one level.
struct deepCase {
    const char* meaning;
    std::string text;
    int result;  // both checkers agree on the verdict
    long steps;
    long lexemes;
    long cCnt;
};

std::string everyByte(std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out += static_cast<char>(1 + i % 255);
    return out;
}

std::vector<deepCase> largestCases() {
    constexpr long n = 65534;  // nesting levels or operators
    return {
        {"every byte 0x01 to 0xFF", everyByte(131071), 1, 0, 1, 2},
        {"longest identifier", repeat("a", 131071), 0, 17, 2, 15},
        {"longest number", repeat("7", 131071), 0, 18, 2, 16},
        {"longest run of blanks", repeat(" ", 131071), 1, 1, 1, 2},
        {"longest flat sum", repeat("a+", n + 1) + "a", 0, 17 + 17 * (n + 1), 2 * n + 4,
         15 + 13 * (n + 1)},
        {"131071 '(' ", repeat("(", 131071), 1, 7 * 131071L + 1, 131072, 6 * 131071L + 2},
        {"deepest nesting", repeat("(", n) + "a" + repeat(")", n), 0, 17 + 18 * n, 2 * n + 2,
         15 + 14 * n},
        {"longest '-' chain", repeat("a-", n + 1) + "a", 0, 17 + 19 * (n + 1), 2 * n + 4,
         15 + 14 * (n + 1)},
        {"longest '*' chain", repeat("a*", n + 1) + "a", 0, 17 + 11 * (n + 1), 2 * n + 4,
         15 + 7 * (n + 1)},
        {"longest '/' chain", repeat("a/", n + 1) + "a", 0, 17 + 12 * (n + 1), 2 * n + 4,
         15 + 8 * (n + 1)},
    };
}

// A 1 MiB stack, as under `ulimit -s 1024`, must not matter.
TEST(programs, checkTheLargestArgumentsOnASmallStack) {
    const processOptions smallStack{1L << 20, nullptr};
    for (const deepCase& c : largestCases()) {
        SCOPED_TRACE(c.meaning);
        ASSERT_LE(c.text.size(), 131071U);
        const int tableResult = c.result == 0 ? 0 : 1;
        expectRun(tablecheckPath, {c.text}, tableOutput(tableResult, c.steps), 0, smallStack);
        expectRun(callcheckPath, {c.text}, callOutput(c.result, c.lexemes, c.cCnt), 0, smallStack);
    }
}

}  // namespace
