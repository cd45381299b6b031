// A whole check of one text, as each program makes it: reader, analyzer,
// parser, parse. Shared by the tests, the fuzz targets and the benchmarks.
#pragma once

#include "lexer/lexanalyzer.h"

#include <string>

namespace testing_support {

// Parses the text with a fresh parser as its program does; `answer` turns
// the parser, what parse answered and the lexemes handed out into what the
// caller wants to know.
template <class parserT, class answerT> auto checkWith(const std::string& text, answerT answer) {
    parserT p;
    const auto [result, lexemes] =
        lexer::overText(text.c_str(), [&](lexer::lexAnalyzer& a) { return p.parse(&a); });
    return answer(p, result, lexemes);
}

struct checkResult {
    int result;   // what parse answered
    int lexemes;  // lexemes the analyzer handed out
    int count;    // tablecheck's steps, callcheck's cCnt, or shiftcheck's moves
};

checkResult tableCheck(const std::string& text);

// On the stack the text needs, as callcheck runs it.
checkResult callCheck(const std::string& text);

checkResult shiftCheck(const std::string& text);

}  // namespace testing_support
