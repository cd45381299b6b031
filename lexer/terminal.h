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

// The code of the word equal to the lexeme's text, or else its own code.
std::int32_t terminalCode(const lexem& lex, const std::vector<std::string>& words);

}  // namespace lexer
