// tablecheck: checks the expression given as the first argument by walking
// the syntax graph table, and writes the verdict and the steps it took.
#include "tablecheck/parser.h"
#include "tablecheck/printout.h"

#include "driver/program.h"

#include <cstdio>
#include <iostream>

namespace {

struct tablecheckProgram {
    static constexpr const char* name = "tablecheck";
    static constexpr const char* complaint = tablecheck::complaint;
    static constexpr char outOfMemory[] = "tablecheck: out of memory while checking the text\n";
    using parser = tablecheck::parser;

    // The step count goes through the standard output stream, after the
    // verdict's formatted output.
    static int check(parser& p, lexer::lexAnalyzer& analyzer, const char* /*text*/,
                     std::size_t /*room*/) {
        const int result = p.parse(&analyzer);
        std::printf("%s", tablecheck::verdictLine(result));
        std::cout << p.getStatistic(0);
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return driver::checkerMain<tablecheckProgram>(argc, argv);
}
