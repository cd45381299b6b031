// Both programs under the limits a user or the system sets: small stacks and
// a small address space. They give their verdict, or say in one line that
// the check could not get what it needs and end with status 3; never by a
// signal.
#include "tests/programcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    if (!childLimitsApply())
        GTEST_SKIP() << "no child can run under an address-space limit here (sanitizers, valgrind)";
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
    if (!childLimitsApply())
        GTEST_SKIP() << "no child can run under an address-space limit here (sanitizers, valgrind)";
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

// What a refusal of callcheck says it needed, in KiB, when it measured it:
// 0 for a bound ("up to") or any other line.
long measuredNeed(const std::string& err) {
    const std::string says = "callcheck: the check needs a stack of ";
    if (err.rfind(says, 0) != 0 || err.compare(says.size(), 5, "up to") == 0)
        return 0;
    return std::stol(err.substr(says.size()));
}

// Where no thread can be had, the recursion still runs on the main stack
// when the text fits it: it is measured there. A flat sum of 13201 bytes
// fits the default 8 MiB in every build; the longest texts do where a level
// costs little, and are otherwise refused with a measured need beyond it.
TEST(limits, withoutThreadsTheMainStackServesWhereItIsEnough) {
    if (!childLimitsApply())
        GTEST_SKIP() << "no child can run under a process limit here (sanitizers, valgrind)";
    constexpr long levels = 65000;
    const struct {
        const char* meaning;
        std::string text;
        std::string out;
        bool fitsEverywhere;
    } cases[] = {
        {"13201-byte flat sum", repeat("a+", 6600) + "a", callOutput(0, 13202, 15 + 13 * 6600),
         true},
        {"130001-byte flat sum", repeat("a+", 65000) + "a", callOutput(0, 130002, 15 + 13 * 65000),
         false},
        {"65000 levels", nesting(levels), callOutput(0, 2 * levels + 2, 15 + 14 * levels), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const processResult r = runProgram(callcheckPath, {c.text}, {.noThreads = true});
        if (r.status == notStarted)
            GTEST_SKIP() << "a child cannot give up root and still run the program here";
        if (r.status == 0 || c.fitsEverywhere) {
            EXPECT_EQ(r.out, c.out);
            EXPECT_EQ(r.status, 0) << r.err;
        } else {
            EXPECT_EQ(r.status, 3);
            EXPECT_GT(measuredNeed(r.err), 8 * 1024) << r.err;
        }
    }
}

struct scanned {
    std::string program;
    std::vector<std::string> args;
    std::string out;      // the verdict it prints when it gets what it needs
    std::string refusal;  // how its one line begins when it does not
};

// Whether a run gave the exact verdict, or refused in one line with status
// 3. The tracer writes as it goes, so a refusal may follow the first part
// of its output; the checkers write nothing before they know.
bool answeredOrRefused(const processResult& r, const scanned& s) {
    const bool oneLine = !r.err.empty() && r.err.find('\n') == r.err.size() - 1;
    const bool before = r.out.empty() || (s.program == exprtracePath && s.out.rfind(r.out, 0) == 0);
    return (r.status == 0 && r.out == s.out && r.err.empty()) ||
           (r.status == 3 && before && r.err.rfind(s.refusal, 0) == 0 && oneLine);
}

processOptions limited(long stack, long addressLimit) {
    return {.stackLimit = stack,
            .addressLimit = addressLimit,
            .noEnvironment = true,
            .fixedLayout = true};
}

// The least address-space limit, in steps of 16 KiB, under which the program
// without an argument reaches its main: below it the C library cannot start
// a program at all.
long startFloor(const std::string& program, long stack) {
    long low = 0;
    long high = 64 * MiB / (16 * KiB);
    while (high - low > 1) {
        const long middle = (low + high) / 2;
        const processResult r = runProgram(program, {}, limited(stack, middle * 16 * KiB));
        (r.status == 255 || r.status == 2 ? high : low) = middle;
    }
    return high * 16 * KiB;
}

// From where a program can start to well beyond where the check needs
// nothing more, every 16 KiB: memory or stack may run out in the driver's
// thread, in an allocation, or while the refusal is written, and each must
// end in the verdict or the one line, never in a signal. A fixed layout
// makes each run repeatable.
TEST(limits, everyAddressSpaceGivesTheVerdictOrSaysSo) {
    if (!childLimitsApply())
        GTEST_SKIP() << "no child can run under an address-space limit here (sanitizers, valgrind)";
    // What the tracer writes when nothing limits it.
    const std::string traced = runProgram(exprtracePath, {"--verdict", "a"}).out;
    const scanned programs[] = {
        {tablecheckPath, {"a"}, tableOutput(0, 17), "tablecheck: "},
        {callcheckPath, {"a"}, callOutput(0, 2, 15), "callcheck: "},
        {shiftcheckPath, {"a"}, shiftOutput(0, 6), "shiftcheck: "},
        {exprtracePath, {"--verdict", "a"}, traced, "exprtrace: "},
    };
    constexpr long steps = 160;
    for (const scanned& s : programs)
        for (const long stack : {0L, 16 * KiB}) {
            const long floor = startFloor(s.program, stack);
            SCOPED_TRACE(testing::Message() << s.program << ", stack " << stack / KiB
                                            << " KiB, floor " << floor / KiB << " KiB");
            int answered = 0;
            for (long limit = floor; limit < floor + steps * 16 * KiB; limit += 16 * KiB) {
                const processResult r = runProgram(s.program, s.args, limited(stack, limit));
                EXPECT_TRUE(answeredOrRefused(r, s))
                    << limit / KiB << " KiB: status " << r.status << ", " << r.err;
                answered += r.status == 0 ? 1 : 0;
            }
            EXPECT_GT(answered, steps / 2) << "the scan reaches where the check is answered";
        }
}

}  // namespace
