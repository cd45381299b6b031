// One table of texts with what each checker must make of them: tablecheck's
// result and step count, callcheck's result, lexemes read and cCnt, and
// shiftcheck's moves. The
// in-process tests and the end-to-end tests both run these rows.
#pragma once

#include "tablecheck/parser.h"

#include <string>
#include <vector>

namespace testing_support {

struct checkCase {
    const char* meaning;
    std::string text;
    int tableResult;
    int steps;
    int callResult;
    int lexemes;  // both checkers read the same lexemes
    int cCnt;
    int moves;  // shiftcheck's shifts and reductions; its verdict is callcheck's
};

inline const std::vector<checkCase>& checkCases() {
    using namespace tablecheck;
    static const std::vector<checkCase> cases{
        {"empty text", "", stateOutside, 1, 1, 1, 2, 0},
        {"blanks only", " \t", stateOutside, 1, 1, 1, 2, 0},
        {"identifier", "a", 0, 17, 0, 2, 15, 6},
        {"number", "1", 0, 18, 0, 2, 16, 6},
        {"parenthesised", "(a)", 0, 35, 0, 4, 29, 13},
        {"sum", "a+b", 0, 34, 0, 4, 28, 13},
        {"difference", "a-b", 0, 36, 0, 4, 29, 13},
        {"product", "a*b", 0, 28, 0, 4, 22, 11},
        {"quotient", "a/b", 0, 29, 0, 4, 23, 11},
        {"precedence", "a+b*c", 0, 45, 0, 6, 35, 18},
        {"everything", "x-(y+1)*2", 0, 84, 0, 10, 65, 32},
        {"blanks between", " x - ( y+1 ) *2 ", 0, 84, 0, 10, 65, 32},
        {"')' left over, end never read", "a)", textLeftOver, 17, 1, 2, 15, 6},
        {"'(' never closed", "(a", wrongTerminal, 25, 1, 3, 21, 7},
        {"inner '(' never closed", "((a)", wrongTerminal, 43, 1, 5, 35, 14},
        {"one ')' too many", "(a))", textLeftOver, 35, 1, 4, 29, 13},
        {"operand missing", "a+", stateOutside, 18, 1, 3, 15, 5},
        {"operand missing after '*'", "a*", stateOutside, 13, 1, 3, 11, 3},
        {"two operands in a row", "a b", stateOutside, 12, 1, 2, 11, 1},
        {"lexical error first", "#", lexicalError, 0, 1, 1, 2, 0},
        {"lexical error after an operand", "a#", lexicalError, 7, 1, 2, 11, 1},
        {"byte 0xFF is a lexical error", "a\xff+b", lexicalError, 7, 1, 2, 11, 1},
    };
    return cases;
}

}  // namespace testing_support
