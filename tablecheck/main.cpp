// tablecheck: checks the expression given as the first argument by walking
// the syntax graph table, and writes the verdict and the steps it took.
#include "tablecheck/parser.h"
#include "tablecheck/printout.h"

#include "driver/flushout.h"
#include "driver/program.h"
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
    return driver::checkerMain<outOfMemory>(
        argc, argv, program, tablecheck::complaint,
        [](const char* text, std::size_t /*room*/) { return check(text); });
}
