#include "testsupport/wholecheck.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "shiftcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"

namespace testing_support {

checkResult tableCheck(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser p;
    const int before = lexer::lCnt;
    const int result = p.parse(&analyzer);
    return {result, lexer::lCnt - before, p.getStatistic(0)};
}

checkResult callCheck(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser p;
    const int before = lexer::lCnt;
    const int result = callcheck::parseDeep(p, &analyzer, text.c_str()).result;
    return {result, lexer::lCnt - before, callcheck::cCnt};
}

checkResult shiftCheck(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    shiftcheck::parser p;
    const int before = lexer::lCnt;
    const int result = p.parse(&analyzer);
    return {result, lexer::lCnt - before, p.getStatistic(0)};
}

}  // namespace testing_support
