// The tracer in process: for every row of the shared table its figures are
// the programs' (the table walk's result and steps, the descent's result,
// lexemes and cCnt) and both techniques stop at the same byte; for every
// kind of failure, where they stop and what the verdict says.
#include "testsupport/checkcases.h"
#include "testsupport/decisions.h"
#include "testsupport/texts.h"

#include "exprtrace/explain.h"
#include "exprtrace/forms.h"
#include "exprtrace/output.h"
#include "exprtrace/tracer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

TEST(trace, givesThePrintedFiguresAndOneStopForAllThree) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        const exprtrace::summary s = exprtrace::summarize(c.text);
        EXPECT_EQ(s.tableOutput, tableOutput(c.tableResult, c.steps));
        EXPECT_EQ(s.callOutput, callOutput(c.callResult, c.lexemes, c.cCnt));
        EXPECT_EQ(s.shiftOutput, shiftOutput(c.callResult, c.moves));
        EXPECT_EQ(s.walkStop, s.callStop);
        EXPECT_EQ(s.walkStop, s.shiftStop);
        // A negative stop means that no byte was refused, so it must go with table result 0, the
        // one that tableOutput prints as "All right."
        EXPECT_EQ(s.walkStop < 0, c.tableResult == 0);
    }
}

// Runs the tracer once and hands back its summary; with lines given, what it writes is caught in
// memory too. Without lines the output is built on a null FILE, so only the summary is of use.
exprtrace::summary summaryWith(const std::string& text, const exprtrace::options& shown,
                               std::string* lines = nullptr) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = lines != nullptr ? open_memstream(&buffer, &size) : nullptr;
    exprtrace::output out(memory);
    exprtrace::summary s = exprtrace::trace(text, shown, out);
    // open_memstream makes buffer and size valid only after a flush or a close, so the stream is
    // closed before buffer is read. The buffer is malloc'ed and belongs to the caller, hence the
    // free after the copy.
    if (memory != nullptr) {
        (void)std::fclose(memory);
        *lines = buffer;
        std::free(buffer);
    }
    return s;
}

// The true asks for JSON lines instead of text; the test below parses the last of them.
exprtrace::options verdictOnly(exprtrace::descentWay descent) {
    exprtrace::options o = exprtrace::options::of({exprtrace::section::verdict}, true);
    o.descent = descent;
    return o;
}

// Where the watched descent would need too much stack, the page runs it
// as callcheck does, or not at all: the figures it gives are the same.
TEST(trace, runsTheDescentUnwatchedOrNotAtAllWithTheSameFigures) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        // No lines are asked for here, as the figures are all in the summary.
        const exprtrace::summary unwatched =
            summaryWith(c.text, verdictOnly(exprtrace::descentWay::unwatched));
        EXPECT_TRUE(unwatched.descentRan);
        EXPECT_EQ(unwatched.callOutput, callOutput(c.callResult, c.lexemes, c.cCnt));
        std::string lines;
        const exprtrace::summary skipped =
            summaryWith(c.text, verdictOnly(exprtrace::descentWay::skipped), &lines);
        EXPECT_FALSE(skipped.descentRan);
        EXPECT_EQ(skipped.tableOutput, tableOutput(c.tableResult, c.steps));
        // Starting at size() - 2 steps over the newline that ends the output, so rfind finds the
        // one before the last line. For "{a}\n{b}\n", of size 8, the search starts at 6, finds 3,
        // and substr(4) is the last line. With one line only, npos + 1 wraps to 0 and the whole
        // text is taken.
        const std::string last = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
        // A descent that did not run must show as null, not as figures of zero, which could be
        // taken for a result.
        EXPECT_TRUE(nlohmann::json::parse(last)["summary"]["callcheck"].is_null()) << last;
    }
}

// A text that fails and all that its summary must say of the failure. byte counts from 0 and
// equals the text's length when the end itself is refused, as 2 for "a+"; found is empty then.
struct stopCase {
    const char* meaning;
    std::string text;
    std::int32_t byte;
    std::string found;  // its bytes
    std::vector<std::string> expected;
    std::string reason;
    std::string why;  // the whole sentence
};

// The lists are compared as vectors, so their order counts: it must be the order in which the
// summary gives its terminals.
const std::vector<std::string> operand{"identifier", "number", "("};
const std::vector<std::string> afterOperand{"end of text", "*", "+", "-", "/"};
const std::vector<std::string> insideParens{")", "*", "+", "-", "/"};

const char* const language =
    " is no character of the language, which has lower-case letters a-z, digits, + - * / ( ) "
    "and blanks";
const char* const operandKinds = "an operand (an identifier, a number or \"(\")";
const char* const between = "; an operator (+ - * /) must stand between them";

// In the cases of unclosed parentheses the byte of the stop and the byte named in the sentence
// differ: "((a)" stops at its end, 4, but names byte 0, because the ")" has closed the "(" at 1.
// With none closed, as in "((a", the sentence counts them and names the innermost.
const stopCase stopCases[] = {
    {"a ')' without '('", "a)", 1, ")", afterOperand, "unopened-paren",
     "the \")\" closes no \"(\": nothing before it is open"},
    {"a '(' never closed", "a+(b", 4, "", insideParens, "unclosed-paren",
     "the \"(\" at byte 2 is never closed"},
    {"two never closed", "((a", 3, "", insideParens, "unclosed-paren",
     "2 \"(\" are never closed, the innermost at byte 1"},
    {"the closed one forgotten: the open one is the outer", "((a)", 4, "", insideParens,
     "unclosed-paren", "the \"(\" at byte 0 is never closed"},
    {"a character of no lexeme", "a#b", 1, "#", afterOperand, "bad-character",
     std::string("the byte \\x23 (\"#\")") + language},
    {"an upper-case letter first", "A+b", 0, "A", operand, "bad-character",
     std::string("the byte \\x41 (\"A\")") + language},
    {"a high byte", "a\xff", 1, "\xff", afterOperand, "bad-character",
     std::string("the byte \\xff (not ASCII)") + language},
    {"the lowest high byte", "a\x80", 1, "\x80", afterOperand, "bad-character",
     std::string("the byte \\x80 (not ASCII)") + language},
    {"an operand missing at the end", "a+", 2, "", operand, "missing-operand",
     std::string(operandKinds) + " must follow \"+\""},
    {"an operand missing before an operator", "a+*b", 2, "*", operand, "missing-operand",
     std::string(operandKinds) + " must follow \"+\""},
    {"an operator first", "*a", 0, "*", operand, "missing-operand",
     std::string("the text must begin with ") + operandKinds},
    {"letters and digits touch", "a1", 1, "1", afterOperand, "operand-after-operand",
     std::string("two operands in a row: the identifier \"a\" and the number \"1\"") + between +
         " (an identifier is letters only, a number digits only)"},
    {"two operands apart", "a b", 2, "b", afterOperand, "operand-after-operand",
     std::string("two operands in a row: the identifier \"a\" and the identifier \"b\"") + between},
    {"a parenthesised operand and one that touches it", "(a)b", 3, "b", afterOperand,
     "operand-after-operand",
     std::string("two operands in a row: the operand that ends with \")\" and the identifier "
                 "\"b\"") +
         between},
    {"two parenthesised operands", "(a)(b)", 3, "(", afterOperand, "operand-after-operand",
     std::string("two operands in a row: the operand that ends with \")\" and the operand that "
                 "begins with \"(\"") +
         between},
    {"nothing", "", 0, "", operand, "empty", "the text is empty"},
    {"blanks", " ", 1, "", operand, "empty", "the text holds nothing but blanks"},
};

TEST(trace, explainsEveryKindOfFailure) {
    for (const stopCase& c : stopCases) {
        SCOPED_TRACE(c.meaning);
        const exprtrace::summary s = exprtrace::summarize(c.text);
        EXPECT_EQ(s.walkStop, c.byte);
        EXPECT_EQ(s.callStop, c.byte);
        EXPECT_EQ(s.found, c.found);
        // The summary holds terminals as codes, which termLongName turns into the words of the
        // table. The vector gets its full size first, since transform writes over elements and
        // does not add any.
        std::vector<std::string> expected(s.expected.size());
        std::transform(s.expected.begin(), s.expected.end(), expected.begin(),
                       exprtrace::termLongName);
        EXPECT_EQ(expected, c.expected);
        EXPECT_EQ(s.reason, c.reason);
        EXPECT_EQ(s.why, c.why);
    }
}

// Each technique shows the one step where it decides a failure, where the
// programs' parsers stop, with the reason the rules give.
TEST(trace, marksTheDecidingStepOfEachTechnique) {
    // The text with \xff is joined from two literals because a hex escape takes every hex digit
    // after it: written in one, the "b" would be read as part of the escape. The shared table's
    // texts are added behind these, so accepted texts are tried as well.
    std::vector<std::string> texts{
        "a1",       "A+b",  "(a",     "a)",   "a+*b",
        "",         "2x",   "(a)(b)", "\xff", std::string("a+\xff") + "b",
        "\xc3\xa9", "(a))", "a+(b",   "*a"};
    std::transform(checkCases().begin(), checkCases().end(), std::back_inserter(texts),
                   [](const checkCase& c) { return c.text; });
    for (const std::string& text : texts) {
        SCOPED_TRACE(exprtrace::shownText(text));
        // decisionFaults answers with a description of what is wrong, so the empty string is the
        // pass and anything else shows up in the failure message.
        EXPECT_EQ(decisionFaults(text), "");
    }
}

// However long a lexeme is, every column of the walk's table stays apart:
// the action begins, and the stack's depth and top end, where the heading
// says.
TEST(trace, keepsTheWalksColumnsApart) {
    // The columns are taken from the heading itself, so a change of widths needs no change here as
    // long as heading and rows move together.
    const std::string heading = exprtrace::textForm::walkHeading();
    const std::size_t action = heading.find("action");
    const std::size_t depth = heading.find("depth");
    const std::size_t top = heading.find("top");
    for (const char* text :
         {"a+abcdefghijklmnopqrstuvwxyz", "acceleration+b", "abcdefghi)", "123456789012+(a"}) {
        SCOPED_TRACE(text);
        std::string lines;
        summaryWith(text, exprtrace::options::of({exprtrace::section::walk}), &lines);
        std::istringstream in(lines);
        int rows = 0;
        for (std::string line; std::getline(in, line);) {
            // Only the rows of the walk are to be measured. Lines too short to reach the last
            // column, lines not indented by two blanks, the heading (it has "step") and lines with
            // "prints" are passed over; the length test also keeps the indexing below in range.
            if (line.size() <= top || line.rfind("  ", 0) != 0 ||
                line.find("prints") != std::string::npos || line.find("step") != std::string::npos)
                continue;
            ++rows;
            // A blank just before the column and none in it pin the start exactly: a long lexeme
            // that pushed the action right, or ran into it, would break one of the two.
            EXPECT_EQ(line[action - 1], ' ') << line;
            EXPECT_NE(line[action], ' ') << line;
            EXPECT_EQ(line[depth - 1], ' ') << line;
            // The depth is right-aligned, so its last digit stands under the "h" of "depth", four
            // places on. The cast is needed because isdigit is undefined for a negative char.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[depth + 4]))) << line;
            EXPECT_EQ(line[top - 1], ' ') << line;
            EXPECT_NE(line[top], ' ') << line;
        }
        // Were the filter above to pass over every line, the loop would check nothing and still
        // succeed; this count prevents that.
        EXPECT_GT(rows, 10);
    }
}

// The JSON texts are the bytes, as Latin-1 code points.
std::string latin1(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            bytes += static_cast<char>(((c & 0x1FU) << 6U) | (next & 0x3FU));
        }
    }
    return bytes;
}

// One event for each line written. The options must ask for JSON; parse throws on a line that is
// not valid, which fails the calling test.
std::vector<nlohmann::json> jsonLines(const std::string& text, const exprtrace::options& shown) {
    std::string lines;
    summaryWith(text, shown, &lines);
    std::istringstream in(lines);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

// Every line is strict JSON whatever the bytes, every one from 0x01 to 0xFF
// among them, and each lexeme's text, the character of each move and the
// stop's found give those bytes back.
TEST(trace, writesEveryTextAsItsBytesInStrictJson) {
    // The text begins with a letter and a quote so that the stop is known: the quote at byte 1 is
    // the first byte no lexeme can hold, whatever follows. The zero byte is left out of the loop.
    std::string text = "a\"";
    for (int byte = 1; byte <= 0xFF; ++byte)
        text += static_cast<char>(byte);
    for (const nlohmann::json& e : jsonLines(text, exprtrace::options::all(true))) {
        if (e.contains("lexeme")) {
            const auto& l = e["lexeme"];
            const auto from = l["from"].get<std::size_t>();
            // from and to are a half-open range of bytes in the text, so to - from is the lexeme's
            // length.
            EXPECT_EQ(latin1(l["text"]), text.substr(from, l["to"].get<std::size_t>() - from));
        }
        // A move on the end of the text has no character and gives null, so there is nothing to
        // compare.
        if (e.contains("move") && !e["move"]["char"].is_null()) {
            EXPECT_EQ(latin1(e["move"]["char"]), text.substr(e["move"]["byte"], 1));
        }
        if (e.contains("summary")) {
            EXPECT_EQ(latin1(e["summary"]["stop"]["found"]), "\"");
        }
    }
}

// The lexer's moves stand at the bytes they read, the end one past the last.
TEST(trace, placesEachMoveAtItsByte) {
    std::vector<int> bytes;
    for (const nlohmann::json& e :
         jsonLines("abc", exprtrace::options::of({exprtrace::section::lexemes}, true)))
        if (e.contains("move"))
            bytes.push_back(e["move"]["byte"]);
    // Three letters make four moves, the last reading the end at byte 3.
    EXPECT_EQ(bytes, (std::vector<int>{0, 1, 2, 3}));
}

// The caret stands under the first character of the lexeme found, also
// where the window begins with "..." and where bytes are spelt out.
TEST(trace, putsTheCaretUnderTheLexemeFound) {
    // Twenty times "a+" is 40 bytes, so the refused ")" stands at byte 41, far enough on for the
    // window to leave out the beginning.
    const std::string long20 = repeat("a+", 20) + "a)";
    for (const std::string& text : {long20, std::string("a+\x01b"), std::string("(a)(b)")}) {
        SCOPED_TRACE(exprtrace::shownText(text));
        std::vector<std::string> lines;
        for (const nlohmann::json& e :
             jsonLines(text, exprtrace::options::of({exprtrace::section::verdict}, true)))
            if (e.contains("verdict"))
                lines = e["verdict"]["lines"].get<std::vector<std::string>>();
        ASSERT_GE(lines.size(), 3U);
        const std::size_t column = lines[2].find('^');
        // This also catches a missing caret, as find then gives npos, which is less than no size.
        ASSERT_LT(column, lines[1].size());
        const exprtrace::summary s = exprtrace::summarize(text);
        // A byte may be spelt out in several characters, so the whole spelling of the first byte
        // found must begin at the caret's column.
        const std::string shown = exprtrace::shownByte(static_cast<unsigned char>(s.found[0]));
        EXPECT_EQ(lines[1].substr(column, shown.size()), shown) << lines[1] << "\n" << lines[2];
    }
}

}  // namespace
