// Terminal codes: the integers both parsers work on, one per lexeme. 0, 1 and
// 2 are the analyzer's codes for the end, identifiers and numbers; the six
// one-character words get their index in a parser's word list plus 3; every
// negative code is a lexical error.
#pragma once

#include "lexer/facodes.h"
#include "lexer/lexem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexer {

inline constexpr std::int32_t termEnd = 0;
inline constexpr std::int32_t termIdent = 1;
inline constexpr std::int32_t termNumber = 2;
inline constexpr std::int32_t termOpen = 3;   // "("
inline constexpr std::int32_t termClose = 4;  // ")"
inline constexpr std::int32_t termMul = 5;    // "*"
inline constexpr std::int32_t termPlus = 6;   // "+"
inline constexpr std::int32_t termMinus = 7;  // "-"
inline constexpr std::int32_t termDiv = 8;    // "/"

// The terminals 0 to 8: what a parser's terminal sets are built to hold.
inline constexpr std::int32_t terminalCnt = termDiv + 1;
// A rejected character keeps the automaton's reject code: a lexical error.
inline constexpr std::int32_t termLexError = faReject;

inline constexpr std::int32_t firstWordCode = 3;

// Each terminal once: the word whose lexemes it is (the six one-character
// words; none for the others), the short name that tables, sets and
// pictures give it, and the name a sentence gives it.
struct terminalRow {
    std::int32_t code;
    const char* word;
    const char* shortName;
    const char* name;
};
inline constexpr std::array<terminalRow, terminalCnt> terminals{{
    {termEnd, "", "end", "end of text"},
    {termIdent, "", "ident", "identifier"},
    {termNumber, "", "number", "number"},
    {termOpen, "(", "(", "("},
    {termClose, ")", ")", ")"},
    {termMul, "*", "*", "*"},
    {termPlus, "+", "+", "+"},
    {termMinus, "-", "-", "-"},
    {termDiv, "/", "/", "/"},
}};

// A row's code is its index, and the words stand from firstWordCode on, so
// that word i of the list has the code i + 3.
constexpr bool terminalsInCodeOrder() {
    for (std::size_t i = 0; i < terminals.size(); ++i)
        if (terminals[i].code != static_cast<std::int32_t>(i) ||
            (terminals[i].word[0] != '\0') != (terminals[i].code >= firstWordCode))
            return false;
    return true;
}
static_assert(terminalsInCodeOrder(), "terminals listed by code, the words last");

// Whether a terminal is one of the words, whose lexemes are the word itself.
constexpr bool isWord(std::int32_t term) {
    return term >= firstWordCode && term < terminalCnt;
}

// Fills a parser's word list: "(" ")" "*" "+" "-" "/", in this order.
void appendWords(std::vector<std::string>& words);

// Same length, same characters. Written out so that the usual case, a
// lexeme and a word of different lengths, costs one comparison and no call.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The code of the word equal to the lexeme's text, or else its own code.
inline std::int32_t terminalCode(const lexem& lex, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (sameText(lex.lexText, words[i]))
            return static_cast<std::int32_t>(i) + firstWordCode;
    return lex.code;
}

// What terminalCode answers for a fixed word list, without scanning it. It
// is derived once from a parser's list, which nothing changes afterwards. A
// lexeme of one character, as every word of the expression language is,
// costs one load; words of other lengths are compared in list order.
class wordLookup {
  public:
    wordLookup() { oneChar.fill(noWord); }
    explicit wordLookup(const std::vector<std::string>& words);
    // Words with codes of their own.
    wordLookup(const std::vector<std::string>& words, const std::vector<std::int32_t>& codes);

    std::int32_t code(const lexem& lex) const { return code(lex.lexText, lex.code); }
    // The code of the word a text is, or otherwise.
    std::int32_t code(std::string_view text, std::int32_t otherwise) const {
        if (text.size() == 1) {
            const std::int32_t word = oneChar[static_cast<unsigned char>(text[0])];
            return word != noWord ? word : otherwise;
        }
        for (std::size_t i = 0; i < others.size(); ++i)
            if (sameText(text, others[i]))
                return otherCodes[i];
        return otherwise;
    }

  private:
    static constexpr std::int32_t noWord = -1;
    std::array<std::int32_t, 256> oneChar{};  // the code of the first such word
    std::vector<std::string> others;
    std::vector<std::int32_t> otherCodes;
};

// A parser's word list, "(" ")" "*" "+" "-" "/" in this order, and what
// terminalCode answers for it, derived once: the one list every parser,
// the tracer and the tests turn lexemes into terminals with.
class wordList {
  public:
    std::vector<std::string> words;

    wordList() {
        appendWords(words);
        lookup = wordLookup(words);
    }
    std::int32_t code(const lexem& lex) const { return lookup.code(lex); }

  private:
    wordLookup lookup;
};

}  // namespace lexer
