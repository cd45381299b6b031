// Terminal codes: the integers both parsers work on, one per lexeme. 0, 1 and
// 2 are the analyzer's codes for the end, identifiers and numbers; the six
// one-character words get their index in a parser's word list plus 3; every
// negative code is a lexical error.
#pragma once

#include "lexem.h"

#include <cstdint>
#include <string>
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
inline constexpr std::int32_t termLexError = -2147483647;

inline constexpr std::int32_t firstWordCode = 3;

// Fills a parser's word list: "(" ")" "*" "+" "-" "/", in this order.
void appendWords(std::vector<std::string>& words);

// Same length, same characters. Written out so that the usual case, a
// lexeme and a word of different lengths, costs one comparison and no call.
inline bool sameText(const std::string& a, const std::string& b) {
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

}  // namespace lexer
