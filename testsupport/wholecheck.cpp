#include "testsupport/wholecheck.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "shiftcheck/parser.h"
#include "tablecheck/parser.h"

namespace testing_support {

namespace {

// The programs that print one count print the parser's statistic.
template <class parserT> checkResult countedCheck(const std::string& text) {
    return checkWith<parserT>(text, [](const parserT& p, int result, int lexemes) {
        return checkResult{result, lexemes, p.getStatistic(0)};
    });
}

}  // namespace

checkResult tableCheck(const std::string& text) {
    return countedCheck<tablecheck::parser>(text);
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
    return countedCheck<shiftcheck::parser>(text);
}

}  // namespace testing_support
