/*
 * Runs a whole check of a text with each of the three parsers and gathers result, lexemes and
 * count; tablecheck and shiftcheck share countedCheck, while callcheck goes through parseDeep
 * instead of calling parse directly.
 */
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
    callcheck::parser p;
    const auto [result, lexemes] = lexer::overText(text.c_str(), [&](lexer::lexAnalyzer& a) {
        return callcheck::parseDeep(p, &a, text.c_str()).result;
    });
    // cCnt belongs to the namespace, not to the parser, so it is read before another check can
    // change it.
    return {result, lexemes, callcheck::cCnt};
}

checkResult shiftCheck(const std::string& text) {
    return countedCheck<shiftcheck::parser>(text);
}

}  // namespace testing_support
