// A whole check of one text, as each program makes it: reader, analyzer,
// parser, parse. Shared by the tests, the fuzz targets and the benchmarks.
#pragma once

#include <string>

namespace testing_support {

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
