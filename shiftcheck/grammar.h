// The expression grammar as data, for the bottom-up checker: its symbols
// and its productions, augmented with S' -> S. The terminals are the
// terminal codes the lexer's getWordIndex gives (0 the end of the text);
// the nonterminals follow them.
//
//   S' -> S       S -> X Y      Y -> "+" S | "-" S | empty
//   X  -> R Z     Z -> "*" X | "/" X | empty
//   R  -> "(" S ")" | identifier | number
#pragma once

#include "lexer/terminal.h"

#include <array>
#include <cstdint>

namespace shiftcheck {

// Symbols: the terminals 0 to 8, then the nonterminals.
using symbol = std::int32_t;
inline constexpr symbol symAccept = lexer::terminalCnt;  // S'
inline constexpr symbol symS = symAccept + 1;
inline constexpr symbol symY = symAccept + 2;
inline constexpr symbol symX = symAccept + 3;
inline constexpr symbol symZ = symAccept + 4;
inline constexpr symbol symR = symAccept + 5;
inline constexpr std::int32_t symbolCnt = symR + 1;
inline constexpr std::int32_t nonterminalCnt = symbolCnt - symAccept;

constexpr bool isTerminal(symbol s) {
    return s < lexer::terminalCnt;
}

struct production {
    symbol lhs;
    std::int32_t length;
    std::array<symbol, 3> rhs;
    const char* text;  // as a reduction is named
};

using lexer::termClose, lexer::termDiv, lexer::termIdent, lexer::termMinus, lexer::termMul,
    lexer::termNumber, lexer::termOpen, lexer::termPlus;

inline constexpr std::array<production, 12> productions{{
    {symAccept, 1, {symS}, "S' -> S"},                     //  0 the augmented start
    {symS, 2, {symX, symY}, "S -> X Y"},                   //  1
    {symY, 2, {termPlus, symS}, "Y -> + S"},               //  2
    {symY, 2, {termMinus, symS}, "Y -> - S"},              //  3
    {symY, 0, {}, "Y -> empty"},                           //  4
    {symX, 2, {symR, symZ}, "X -> R Z"},                   //  5
    {symZ, 2, {termMul, symX}, "Z -> * X"},                //  6
    {symZ, 2, {termDiv, symX}, "Z -> / X"},                //  7
    {symZ, 0, {}, "Z -> empty"},                           //  8
    {symR, 3, {termOpen, symS, termClose}, "R -> ( S )"},  //  9
    {symR, 1, {termIdent}, "R -> identifier"},             // 10
    {symR, 1, {termNumber}, "R -> number"},                // 11
}};

// The names the trace and the picture give the symbols: the terminals'
// short names, then the nonterminals'.
inline constexpr std::array<const char*, nonterminalCnt> nonterminalNames{"S'", "S", "Y",
                                                                          "X",  "Z", "R"};
constexpr const char* symbolName(symbol x) {
    return isTerminal(x) ? lexer::terminals[static_cast<std::size_t>(x)].shortName
                         : nonterminalNames[static_cast<std::size_t>(x - symAccept)];
}

}  // namespace shiftcheck
