// tablecheck: checks the expression given as the first argument by walking
// the syntax graph table, and writes the verdict and the steps it took.
#include "tablecheck/parser.h"

#include "lexer/flushout.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    if (argc <= 1) {
        std::printf("Not operand.");
        return lexer::finishOutput("tablecheck", -1);
    }
    lexer::textReader reader(argv[1]);
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser checker;
    const int result = checker.parse(&analyzer);
    std::printf("%s", result == 0 ? "\nAll right.\n" : "\nError.\n");
    std::cout << checker.getStatistic(0);
    return lexer::finishOutput("tablecheck", 0);
}
