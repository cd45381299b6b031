// Both programs under the limits a user or the system sets: small stacks and
// a small address space. They give their verdict, or say in one line that
// the check could not get what it needs and end with status 3; never by a
// signal.
#include "tests/programcheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_support;

constexpr long KiB = 1024;
constexpr long MiB = 1024 * KiB;

std::string nesting(long levels) {
    return repeat("(", levels) + "a" + repeat(")", levels);
}

// 256 "(" once overflowed a small stack. A quarter of the limit is what the
// system means such a stack to take in arguments (execve(2)). At 16 KiB the
// kernel's random offset of the stack, up to 8 KiB, can leave less than even
// an empty program needs to start, in a few runs a hundred; there the layout
// is fixed, so that the rows test the program and not the draw.
TEST(limits, smallStacksStillGiveTheVerdict) {
    for (const long limit : {16 * KiB, 32 * KiB, 64 * KiB}) {
        SCOPED_TRACE(testing::Message() << "stack limit " << limit / KiB << " KiB");
        const processOptions small{
            .stackLimit = limit, .noEnvironment = true, .fixedLayout = limit == 16 * KiB};
        const std::string opened = repeat("(", 256);
        expectRun(tablecheckPath, {opened}, tableOutput(1, 7 * 256 + 1), 0, small);
        expectRun(callcheckPath, {opened}, callOutput(1, 257, 6 * 256 + 2), 0, small);

        const long levels = (limit / 4 - static_cast<long>(callcheckPath.size()) - 64) / 2;
        const std::string deep = nesting(levels);
        expectRun(tablecheckPath, {deep}, tableOutput(0, 17 + 18 * levels), 0, small);
        expectRun(callcheckPath, {deep}, callOutput(0, 2 * levels + 2, 15 + 14 * levels), 0, small);
    }
}

struct flatCase {
    const char* meaning;
    std::string text;
    long addressLimit;
    std::string tableOut;
    std::string callOut;
};

// The two limits under which callcheck once asked for a stack sized from the
// length of a text that needs no depth, and was refused.
TEST(limits, flatTextsNeedNoDepthUnderATightAddressSpace) {
    if (!addressLimitsApply)
        GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
    constexpr long n = 65535;  // operators
    const flatCase cases[] = {
        {"100000 x", repeat("x", 100000), 100000 * KiB, tableOutput(0, 17), "\n0 2 15"},
        {"flat sum", repeat("a+", n) + "a", 60 * MiB, tableOutput(0, 17 + 17 * n),
         callOutput(0, 2 * n + 2, 15 + 13 * n)},
    };
    for (const flatCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const processOptions tight{.addressLimit = c.addressLimit, .noEnvironment = true};
        expectRun(tablecheckPath, {c.text}, c.tableOut, 0, tight);
        expectRun(callcheckPath, {c.text}, c.callOut, 0, tight);
    }
}

bool answers(const std::string& program, const std::string& text, const std::string& out,
             long addressLimit) {
    const processResult r =
        runProgram(program, {text}, {.addressLimit = addressLimit, .noEnvironment = true});
    return r.status == 0 && r.out == out;
}

// The least address-space limit, in steps of 64 KiB, under which program
// answers text with out.
long leastAddressSpace(const std::string& program, const std::string& text,
                       const std::string& out) {
    long low = 0;  // in steps: never enough
    long high = 16 * KiB;
    while (high - low > 1) {
        const long middle = (low + high) / 2;
        (answers(program, text, out, middle * 64 * KiB) ? high : low) = middle;
    }
    return high * 64 * KiB;
}

struct shortCase {
    const char* meaning;
    std::string program;
    std::string text;
    std::string out;
    std::string why;  // what the line on standard error must say
};

// Just below the memory a check needs, the program says so; the deepest
// text needs a thread with a large stack, so there the thread is refused.
TEST(limits, justBelowWhatTheCheckNeedsTheySaySo) {
    if (!addressLimitsApply)
        GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
    const shortCase cases[] = {
        {"tablecheck, longest identifier", tablecheckPath, repeat("x", 131071), tableOutput(0, 17),
         "tablecheck: out of memory"},
        {"callcheck, longest identifier", callcheckPath, repeat("x", 131071), "\n0 2 15",
         "callcheck: out of memory"},
        {"callcheck, deepest nesting", callcheckPath, nesting(65535),
         callOutput(0, 131072, 15 + 14 * 65535), "callcheck: the check needs a stack of"},
    };
    for (const shortCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const long enough = leastAddressSpace(c.program, c.text, c.out);
        ASSERT_LT(enough, 1024 * MiB) << "never answers";
        const processResult r = runProgram(
            c.program, {c.text}, {.addressLimit = enough - 64 * KiB, .noEnvironment = true});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.why, 0), 0U) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

}  // namespace
