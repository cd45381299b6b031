// lexString: the text of a lexeme, in the object up to 16 characters and on
// the heap beyond. Copies never share, and every way of making, copying,
// moving or growing one keeps the characters.
#include "lexer/lexstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

using lexer::lexString;

const std::string shortText = "abc";
const std::string fullText(16, 'x');  // the most that fits in the object
const std::string longText(40, 'y');  // on the heap

TEST(lexString, copiesAndMovesKeepTheTextAndNeverShareIt) {
    for (const std::string& text : {std::string(), shortText, fullText, longText}) {
        SCOPED_TRACE(text.size());
        const lexString source(text);
        lexString copy(source);
        copy += "!";
        EXPECT_EQ(source, text);
        EXPECT_EQ(copy, text + "!");
        lexString assigned;
        assigned = source;
        EXPECT_EQ(assigned, text);
        lexString moved(std::move(assigned));
        EXPECT_EQ(moved, text);
        lexString target(longText);
        target = std::move(moved);
        EXPECT_EQ(target, text);
    }
}

// Assignment between a text in the object and one on the heap, both ways,
// and to itself.
TEST(lexString, assignmentCrossesBetweenObjectAndHeap) {
    lexString a(shortText);
    const lexString b(longText);
    a = b;
    EXPECT_EQ(a, longText);
    a = lexString(shortText);
    EXPECT_EQ(a, shortText);
    const lexString& self = a;
    a = self;
    EXPECT_EQ(a, shortText);
}

TEST(lexString, growsCharacterByCharacterPastTheObject) {
    lexString s;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        s.push_back(c);
        expected.push_back(c);
        ASSERT_EQ(s, expected) << "after " << i + 1;
    }
    s.clear();
    EXPECT_TRUE(s.empty());
    s += shortText;
    EXPECT_EQ(s, shortText);
}

// What lies after a string in memory is never its to write: not at the
// sixteenth character that still fits the object, nor after the string has
// given back a long text and is filled again.
TEST(lexString, neverWritesPastItsRoom) {
    struct guarded {
        lexString s;
        std::array<char, 32> guard;
    };
    const auto intact = [](const guarded& g) {
        return std::all_of(g.guard.begin(), g.guard.end(), [](char c) { return c == '#'; });
    };
    guarded g{};
    g.guard.fill('#');
    for (int i = 0; i < 17; ++i)
        g.s.push_back('a');
    EXPECT_TRUE(intact(g));
    g.s.append(longText.data(), longText.size());
    g.s = lexString("x");
    g.s.append(longText.data(), 20);
    EXPECT_EQ(g.s, "x" + longText.substr(0, 20));
    EXPECT_TRUE(intact(g));
}

TEST(lexString, appendsItsOwnCharacters) {
    lexString s(fullText);
    s.append(s.data(), s.size());
    EXPECT_EQ(s, fullText + fullText);
    s.append(s.data(), 4);
    EXPECT_EQ(s, fullText + fullText + "xxxx");
}

}  // namespace
