// The stack the recursive check is given: what the probes measure of this
// build, and that the need computed from a text covers what the check of
// that text really takes, and not by far.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/stackmeter.h"

#include "lexer/lexanalyzer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace callcheck;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Stack the parse of text takes, read on a meter of the given size.
std::size_t stackTaken(const std::string& text, std::size_t meterBytes) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    parser p;
    stackMeter meter(meterBytes);
    std::size_t used = 0;
    EXPECT_EQ(meter.run([&] { p.parse(&analyzer); }, used), 0);
    return used;
}

int probe(stackMeter& meter, const std::string& text, std::size_t& used) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    parser p;
    return meter.run([&] { p.parse(&analyzer); }, used);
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
    EXPECT_EQ(stackNeed("abc 123", 7, costs), stackNeed("", 0, costs));
    EXPECT_GT(stackNeed("((a))", 5, costs), stackNeed("a", 1, costs));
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
        const std::size_t need = stackNeed(t.text.c_str(), t.text.size(), costs);
        const std::size_t taken = stackTaken(t.text, need);
        EXPECT_LE(taken, need);
    }
    const std::size_t deepest = stackNeed(texts[0].text.c_str(), texts[0].text.size(), costs);
    EXPECT_GT(stackTaken(texts[0].text, deepest), deepest / 2);
}

}  // namespace
