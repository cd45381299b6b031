// shiftcheck: checks the expression given as the first argument bottom up,
// by shift and reduce over SLR(1) tables, and writes the verdict and the
// moves it made.
#include "shiftcheck/parser.h"
#include "shiftcheck/printout.h"

#include "driver/flushout.h"
#include "driver/program.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* program = "shiftcheck";
constexpr char outOfMemory[] = "shiftcheck: out of memory while checking the text\n";

int check(const char* text) {
    lexer::textReader reader(text);
    lexer::lexAnalyzer analyzer(reader);
    shiftcheck::parser checker;
    const int result = checker.parse(&analyzer);
    std::printf("%s%d", shiftcheck::verdictLine(result), checker.getStatistic(0));
    return driver::finishOutput(program, 0);
}

}  // namespace

int main(int argc, char** argv) {
    return driver::checkerMain<outOfMemory>(
        argc, argv, program, shiftcheck::complaint,
        [](const char* text, std::size_t /*room*/) { return check(text); });
}
