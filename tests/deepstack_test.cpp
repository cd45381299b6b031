// The stack the recursive check is given: what the probes measure of this
// build, and that the need computed from a text covers what the check of
// that text really takes, and not by far.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/stackmeter.h"

#include "lexer/lexanalyzer.h"

#include "testsupport/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace callcheck;
using testing_support::repeat;

// Stack the parse of text takes, on the meter's thread.
std::size_t probe(const stackMeter& meter, const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    parser p;
    meter.reset();
    p.parse(&analyzer);
    return meter.used();
}

// The same on a meter of the given size of its own.
std::size_t stackTaken(const std::string& text, std::size_t meterBytes) {
    const stackMeter meter(meterBytes);
    std::size_t used = 0;
    EXPECT_EQ(meter.run([&] { used = probe(meter, text); }), 0);
    return used;
}

std::size_t need(const std::string& text, const levelCosts& costs) {
    return stackNeed(countLevelChars(text.c_str(), text.size()), costs);
}

levelCosts measured() {
    levelCosts costs;
    EXPECT_EQ(measureLevels(probe, costs), 0);
    return costs;
}

// Nesting with two operators at every level, in orders no probe uses.
std::string mixed(int levels) {
    const std::string ops = "+-*/";
    std::string out;
    for (int i = 0; i < levels; ++i)
        out += std::string("(a") + ops[i * 7 % 4] + "a" + ops[(i / 4 + i) % 4];
    return out + "a" + repeat(")", levels);
}

TEST(stackNeed, opensALevelAtEveryParenthesis) {
    const levelCosts costs = measured();
    EXPECT_GT(costs.perLevel, 0U);
    EXPECT_TRUE(costs.opens('('));
    EXPECT_EQ(need("abc 123", costs), need("", costs));
    EXPECT_GT(need("((a))", costs), need("a", costs));
}

// Counted sixteen bytes at a time in byte-wide counters: texts on either
// side of a block and of a counter's overflow count as one byte at a time.
TEST(countLevelChars, countsAsAScanDoes) {
    const std::string mix = "a(b-c+d*e/f)";
    const std::string texts[] = {"",
                                 "(",
                                 repeat("(", 15),
                                 repeat("(", 16),
                                 repeat("(", 17),
                                 repeat("(", 255L * 16),
                                 repeat("(", 255L * 16 + 1),
                                 repeat(mix, 7000),
                                 repeat("+-", 40000) + "(((/"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const levelCounts counts = countLevelChars(text.c_str(), text.size());
        for (std::size_t k = 0; k < levelChars.size(); ++k)
            EXPECT_EQ(counts[k],
                      static_cast<std::size_t>(std::count(text.begin(), text.end(), levelChars[k])))
                << levelChars[k];
    }
}

struct deepText {
    const char* meaning;
    std::string text;
};

// The need must hold the check, and the deepest nesting must take more than
// half of it: a rule cut or inflated by a factor shows in one or the other.
TEST(stackNeed, holdsTheDeepestTextsAndNotByFar) {
    const levelCosts costs = measured();
    const deepText texts[] = {
        {"deepest nesting", repeat("(", 65535) + "a" + repeat(")", 65535)},
        {"longest '-' chain", repeat("a-", 65535) + "a"},
        {"longest '*' chain", repeat("a*", 65535) + "a"},
        {"longest '/' chain", repeat("a/", 65535) + "a"},
        {"operators inside nesting", mixed(26214)},
    };
    for (const deepText& t : texts) {
        SCOPED_TRACE(t.meaning);
        const std::size_t bound = need(t.text, costs);
        EXPECT_LE(stackTaken(t.text, bound), bound);
    }
    const std::size_t deepest = need(texts[0].text, costs);
    EXPECT_GT(stackTaken(texts[0].text, deepest), deepest / 2);
}

// Touches 8 KiB of stack, and nothing before it.
[[gnu::noinline]] void take8KiB() {
    volatile char frame[8 * 1024];
    for (std::size_t i = 0; i < sizeof frame; ++i)
        frame[i] = 1;
}

// reset, take 8 KiB, used: from a frame depth KiB down the meter's stack.
[[gnu::noinline]] std::size_t usedBelow(const stackMeter& meter, int depth) {
    if (depth == 0) {
        meter.reset();
        take8KiB();
        return meter.used();
    }
    volatile char frame[1024];
    frame[0] = 0;
    return usedBelow(meter, depth - 1) + static_cast<std::size_t>(frame[0]);
}

// How deep the work went counts from the top of the meter's stack, not
// from the frame that reads it: 64 KiB of frames and 8 KiB below them, and
// what the thread and a sanitizer's red zones add.
TEST(stackMeter, measuresFromTheTopOfItsStack) {
    const stackMeter meter(std::size_t{256} << 10);
    std::size_t used = 0;
    ASSERT_EQ(meter.run([&] { used = usedBelow(meter, 64); }), 0);
    EXPECT_GE(used, std::size_t{72} << 10);
    EXPECT_LE(used, std::size_t{128} << 10);
}

}  // namespace
