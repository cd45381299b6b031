// The reader and the lexeme: push-back rules, the end of the text, signed
// bytes and value semantics.
#include "lexer/lexem.h"
#include "lexer/textreader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lexer::byteFF;
using lexer::lexem;
using lexer::textReader;

// One call on the reader: read (and what it must answer) or back(value).
struct step {
    enum { Read, Back } op;
    int value;  // the answer of a read, or the value handed back
    // A back that is taken leaves pos negated: reading "b" leaves 2, handing it back makes it -2,
    // and the read that returns it makes it 2 again.
    int pos;    // pos after the call
};

struct readerCase {
    const char* meaning;
    const char* text;
    std::vector<step> steps;
};

// The value handed back need not be the one just read: after 97, back(5) makes the next read
// answer 5. A second back while one is pending changes neither the value nor pos, and the text
// then goes on with 98.
const readerCase readerCases[] = {
    {"empty text ends at once and stays ended", "", {{step::Read, -1, 1}, {step::Read, -1, 1}}},
    {"a value taken back comes again, pos unchanged",
     "ab",
     {{step::Read, 97, 1},
      {step::Read, 98, 2},
      {step::Back, 98, -2},
      {step::Read, 98, 2},
      {step::Read, -1, 3}}},
    {"back before any read is ignored", "ab", {{step::Back, 5, 0}, {step::Read, 97, 1}}},
    {"the first pending value wins",
     "ab",
     {{step::Read, 97, 1},
      {step::Back, 5, -1},
      {step::Back, 6, -1},
      {step::Read, 5, 1},
      {step::Read, 98, 2}}},
    {"the end taken back reads as the end",
     "a",
     {{step::Read, 97, 1},
      {step::Read, -1, 2},
      {step::Back, -1, -2},
      {step::Read, -1, 2},
      {step::Read, -1, 2}}},
    {"bytes are signed; a blank is 32",
     "\x80 \x7f",
     {{step::Read, -128, 1}, {step::Read, 32, 2}, {step::Read, 127, 3}}},
    {"0xFF is a character, not the end", "\xff", {{step::Read, byteFF, 1}, {step::Read, -1, 2}}},
};

TEST(textReader, followsItsCallsStepByStep) {
    for (const readerCase& c : readerCases) {
        // Each case needs a fresh reader, as a step's pos depends on the steps before it.
        textReader reader(c.text);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const step& s = c.steps[i];
            SCOPED_TRACE(testing::Message() << c.meaning << ", step " << i);
            if (s.op == step::Read)
                EXPECT_EQ(reader.read(), s.value);
            else
                reader.back(s.value);
            EXPECT_EQ(reader.pos, s.pos);
        }
    }
}

TEST(lexem, copiesNeverShareTheirText) {
    const lexem source(7, "abc");
    lexem copy(source);
    lexem assigned;
    assigned = source;
    copy.lexText += "x";
    assigned.lexText.push_back('y');
    EXPECT_EQ(source.lexText, "abc");
    EXPECT_EQ(copy.lexText, "abcx");
    EXPECT_EQ(assigned.code, 7);

    // An assignment that dropped its own text before copying would lose "keep" here; the reference
    // makes source and target the same object.
    lexem self(3, "keep");
    const lexem& alias = self;
    self = alias;
    EXPECT_EQ(self.code, 3);
    EXPECT_EQ(self.lexText, "keep");
}

// Without braces or arguments the ints are zero only if the type sets them itself; a plain
// aggregate would leave them indeterminate.
TEST(lexem, defaultBuiltHasDefinedFields) {
    const lexem l;
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.reserved, 0);
    EXPECT_TRUE(l.lexText.empty());
}

}  // namespace
