// The expression analyzer over whole texts: codes, texts and the lexeme count,
// then the terminal codes that the word list makes of them.
#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lexer;

// Runs texts through a fresh analyzer per case or test and compares the codes, texts and call
// counts it yields with a table. The codes here are the automaton's own, so both parentheses give
// -4; the later tests turn such lexemes into terminal codes by finding their text in a word list.
// The count lCnt outlives each analyzer, so the tests compare differences of it, not its value.
constexpr int rej = termLexError;

struct analyzerCase {
    const char* meaning;
    std::string text;
    // Has the same length as texts, since each call yields one entry in both.
    std::vector<int> codes;  // until and with the first 0
    std::vector<std::string> texts;
};

const analyzerCase analyzerCases[] = {
    {"empty text", "", {0}, {""}},
    {"leading blanks are dropped", "  12", {2, 0}, {"12", ""}},
    {"letters and digits alternate", "ab12cd", {1, 2, 1, 0}, {"ab", "12", "cd", ""}},
    {"one-character words", "x1+(y)", {1, 2, -5, -4, 1, -4, 0}, {"x", "1", "+", "(", "y", ")", ""}},
    {"every blank character", "a\tb\r\n", {1, 1, 0}, {"a", "b", ""}},
    {"a blank between", "a b", {1, 1, 0}, {"a", "b", ""}},
    {"trailing blanks", "x  ", {1, 0}, {"x", ""}},
    {"parentheses stand alone", "((", {-4, -4, 0}, {"(", "(", ""}},
    {"leading zeros stay", "007", {2, 0}, {"007", ""}},
    {"upper case is rejected", "A", {rej, 0}, {"", ""}},
    {"each rejected character alone", "AB", {rej, rej, 0}, {"", "", ""}},
    {"a rejected character between", "a#b", {1, rej, 1, 0}, {"a", "", "b", ""}},
    {"rejected, then read on", "Ab", {rej, 1, 0}, {"", "b", ""}},
    {"0xFF rejected like other high bytes",
     "a\xff+b\x80",
     {1, rej, -5, 1, rej, 0},
     {"a", "", "+", "b", "", ""}},
};

TEST(lexAnalyzer, cutsTextsAndCountsEveryCall) {
    for (const analyzerCase& c : analyzerCases) {
        SCOPED_TRACE(c.meaning);
        textReader reader(c.text.c_str());
        lexAnalyzer analyzer(reader);
        // Taken after the analyzer is built, so that only the calls of getLexem below are counted.
        const int before = lCnt;
        std::vector<int> codes;
        std::vector<std::string> texts;
        do {
            const lexem l = analyzer.getLexem();
            codes.push_back(l.code);
            // The end is pushed before it is tested, so its 0 and empty text belong to the
            // expected lists. The bound of 20 ends the loop should the analyzer never answer 0; a
            // case with more lexemes would be cut short.
            texts.push_back(l.lexText);
        } while (codes.back() != 0 && codes.size() < 20);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(texts, c.texts);
        // Rejected characters and the end count too: "AB" makes three calls.
        EXPECT_EQ(lCnt - before, static_cast<int>(c.codes.size()));
    }
}

TEST(lexAnalyzer, afterTheEndKeepsAnsweringTheEndAndCounting) {
    textReader reader("a ");
    lexAnalyzer analyzer(reader);
    // Takes the "a"; only a blank follows, which makes no lexeme.
    analyzer.getLexem();
    const int before = lCnt;
    for (int i = 0; i < 3; ++i) {
        const lexem l = analyzer.getLexem();
        EXPECT_EQ(l.code, 0);
        EXPECT_EQ(l.lexText, "");
    }
    EXPECT_EQ(lCnt - before, 3);
}

TEST(appendWords, fillsTheWordListInCodeOrder) {
    std::vector<std::string> words;
    appendWords(words);
    EXPECT_EQ(words, (std::vector<std::string>{"(", ")", "*", "+", "-", "/"}));
    const lexem star(faOperator, "*");
    EXPECT_EQ(terminalCode(star, words), termMul);
    // No word is empty here, so the reject code comes back unchanged.
    EXPECT_EQ(terminalCode(lexem(faReject, ""), words), faReject);
}

// The lookup must answer as the scan does, for any list: words of every
// length, a repeated word (the first wins) and an empty one.
TEST(wordLookup, answersAsTheScanOfTheList) {
    const std::vector<std::string> words{"(", "ab", "+", "(", "", "abc", "ab"};
    const wordLookup lookup(words);
    // Besides the words themselves: a prefix of one, an extension of one, an absent character and
    // a byte that is negative where char is signed.
    for (const char* text : {"(", "+", "ab", "abc", "", "a", "abcd", ")", "\xff"}) {
        const lexem lex(42, text);
        EXPECT_EQ(lookup.code(lex), terminalCode(lex, words)) << text;
    }
    // A word's code is its index plus 3: "(" stands at 0 and 3, and the first gives 3, not 6.
    EXPECT_EQ(lookup.code(lexem(42, "(")), 3);
    EXPECT_EQ(lookup.code(lexem(42, "ab")), 4);
    EXPECT_EQ(lookup.code(lexem(42, "")), 7);
}

}  // namespace
