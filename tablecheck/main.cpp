// tablecheck: checks the expression given as the first argument by walking
// the syntax graph table, and writes the verdict and the steps it took.
#include "tablecheck/parser.h"
#include "tablecheck/printout.h"

#include "driver/flushout.h"
#include "driver/stackroom.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <iostream>
#include <new>

namespace {

constexpr const char* program = "tablecheck";
constexpr char outOfMemory[] = "tablecheck: out of memory while checking the text\n";

int check(const char* text) {
    lexer::textReader reader(text);
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser checker;
    const int result = checker.parse(&analyzer);
    std::printf("%s", tablecheck::verdictLine(result));
    std::cout << checker.getStatistic(0);
    return driver::finishOutput(program, 0);
}

}  // namespace

int main(int argc, char** argv) {
    driver::writeErrorsAsValues();
    std::set_new_handler(driver::outOfMemory<outOfMemory>);
    if (argc <= 1) {
        std::printf("%s", tablecheck::complaint);
        return driver::finishOutput(program, -1);
    }
    return driver::withDriverStack([&](std::size_t /*room*/) { return check(argv[1]); });
}
