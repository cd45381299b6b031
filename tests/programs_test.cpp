// Both programs as processes: standard output byte for byte and the exit
// status, for the shared rows, the command line itself, the deepest texts of
// the longest argument, and output that cannot be written.
#include "tests/programcheck.h"
#include "testsupport/checkcases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace testing_support;

TEST(programs, writeExactlyTheVerdictAndCounts) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        expectRun(tablecheckPath, {c.text}, tableOutput(c.tableResult, c.steps), 0);
        expectRun(callcheckPath, {c.text}, callOutput(c.callResult, c.lexemes, c.cCnt), 0);
        expectRun(shiftcheckPath, {c.text}, shiftOutput(c.callResult, c.moves), 0);
    }
}

// What each kind of byte does right after an identifier: every byte from
// 0x01 to 0xFF is read there, so each must land in its class.
struct byteClass {
    const char* meaning;
    std::string bytes;
    int tableResult;
    int steps;
    std::string callOut;
};

std::string byteRange(int from, int to) {
    std::string out;
    for (int b = from; b <= to; ++b)
        out += static_cast<char>(b);
    return out;
}

std::vector<byteClass> byteClasses() {
    return {
        {"a letter goes on with the identifier", byteRange('a', 'z'), 0, 17, "\n0 2 15"},
        {"a digit is a second operand", byteRange('0', '9'), 1, 12, "\n1 2 11"},
        {"'(' is a second operand", "(", 1, 12, "\n1 2 11"},
        {"')' is left over", ")", 1, 17, "\n1 2 15"},
        {"'+' misses its operand", "+", 1, 18, "\n1 3 15"},
        {"'-' misses its operand", "-", 1, 19, "\n1 3 16"},
        {"'*' misses its operand", "*", 1, 13, "\n1 3 11"},
        {"'/' misses its operand", "/", 1, 14, "\n1 3 12"},
        {"a blank ends the text", " \t\n\r", 0, 17, "\n0 2 15"},
    };
}

// Whatever no class above names is rejected, 0x80 to 0xFF included.
const byteClass rejected{"rejected", "", 1, 7, "\n1 2 11"};

TEST(programs, readEveryByteAfterAnIdentifier) {
    const std::vector<byteClass> classes = byteClasses();
    for (int b = 1; b <= 0xFF; ++b) {
        const char c = static_cast<char>(b);
        const auto named = std::find_if(classes.begin(), classes.end(), [&](const byteClass& k) {
            return k.bytes.find(c) != std::string::npos;
        });
        const byteClass& k = named != classes.end() ? *named : rejected;
        SCOPED_TRACE(testing::Message() << "byte " << b << ": " << k.meaning);
        const std::string text = std::string("a") + c;
        expectRun(tablecheckPath, {text}, tableOutput(k.tableResult, k.steps), 0);
        expectRun(callcheckPath, {text}, k.callOut, 0);
    }
}

TEST(programs, withoutAnArgumentComplainAndFail) {
    expectRun(tablecheckPath, {}, "Not operand.", 255);
    expectRun(shiftcheckPath, {}, "Not operand.", 255);
    expectRun(callcheckPath, {}, "\n0 0 0", 255);
}

TEST(programs, readOnlyTheFirstArgument) {
    expectRun(tablecheckPath, {"a", "b"}, tableOutput(0, 17), 0);
    expectRun(callcheckPath, {"a+b*c", ")"}, callOutput(0, 6, 35), 0);
}

// A full disk, a file at its size limit (`ulimit -f`), a pipe whose reader
// has gone: each is one line and status 1, never a signal.
TEST(programs, reportOutputThatCannotBeWritten) {
    const std::string file = testing::TempDir() + "programs-output.txt";
    const struct {
        const char* meaning;
        processOptions where;
        const char* says;
    } failures[] = {
        {"a full disk", {.stdoutFile = "/dev/full"}, "No space left on device"},
        {"no file at all", {.stdoutFile = file.c_str(), .fileSizeLimit = 0}, "File too large"},
        {"a part of the verdict",
         {.stdoutFile = file.c_str(), .fileSizeLimit = 5},
         "File too large"},
        {"a reader gone", {.readerGone = true}, "Broken pipe"},
    };
    for (const auto& f : failures)
        for (const std::string& program : {tablecheckPath, callcheckPath, shiftcheckPath}) {
            SCOPED_TRACE(testing::Message() << f.meaning << ", " << program);
            if (countsWrittenAtExit && f.where.fileSizeLimit >= 0)
                continue;  // the counts the program writes as it ends meet the limit too
            const processResult r = runProgram(program, {"a"}, f.where);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(": cannot write standard output: " + std::string(f.says)),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
        }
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

std::vector<deepCase> largestCases() {
    constexpr long n = 65534;  // operators of a chain
    constexpr long levels = 65535;
    return {
        {"longest identifier", repeat("a", 131071), 0, 17, 2, 15},
        {"longest number", repeat("7", 131071), 0, 18, 2, 16},
        {"longest run of blanks", repeat(" ", 131071), 1, 1, 1, 2},
        {"longest flat sum", repeat("a+", n + 1) + "a", 0, 17 + 17 * (n + 1), 2 * n + 4,
         15 + 13 * (n + 1)},
        {"131071 '(' ", repeat("(", 131071), 1, 7 * 131071L + 1, 131072, 6 * 131071L + 2},
        {"deepest nesting", repeat("(", levels) + "a" + repeat(")", levels), 0, 17 + 18 * levels,
         2 * levels + 2, 15 + 14 * levels},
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
    const processOptions smallStack{.stackLimit = 1L << 20};
    for (const deepCase& c : largestCases()) {
        SCOPED_TRACE(c.meaning);
        ASSERT_LE(c.text.size(), 131071U);
        const int tableResult = c.result == 0 ? 0 : 1;
        expectRun(tablecheckPath, {c.text}, tableOutput(tableResult, c.steps), 0, smallStack);
        expectRun(callcheckPath, {c.text}, callOutput(c.result, c.lexemes, c.cCnt), 0, smallStack);
        // Bottom up, the stack of states lives on the heap: the verdict is the others'.
        const processResult shifts = runProgram(shiftcheckPath, {c.text}, smallStack);
        EXPECT_EQ(shifts.status, 0) << shifts.err;
        EXPECT_EQ(shifts.out.rfind(shiftcheck::verdictLine(c.result), 0), 0U) << shifts.out;
    }
}

}  // namespace
