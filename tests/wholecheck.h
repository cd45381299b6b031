// A whole check of one text, as each program makes it: reader, analyzer,
// parser, parse. Shared by the tests, the fuzz targets and the benchmarks.
#pragma once

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"

#include <string>

namespace testing_support {

struct checkResult {
    int result;   // what parse answered
    int lexemes;  // lexemes the analyzer handed out
    int count;    // tablecheck's steps, or callcheck's cCnt
};

inline checkResult tableCheck(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser p;
    const int before = lexer::lCnt;
    const int result = p.parse(&analyzer);
    return {result, lexer::lCnt - before, p.getStatistic(0)};
}

inline checkResult callCheck(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser p;
    const int before = lexer::lCnt;
    const int result = callcheck::parseDeep(p, &analyzer, text.size());
    return {result, lexer::lCnt - before, callcheck::cCnt};
}

}  // namespace testing_support
