// shiftcheck: checks the expression given as the first argument bottom up,
// by shift and reduce over SLR(1) tables, and writes the verdict and the
// moves it made.
#include "shiftcheck/parser.h"
#include "shiftcheck/printout.h"

#include "driver/program.h"

#include <cstdio>

namespace {

struct shiftcheckProgram {
    static constexpr const char* name = "shiftcheck";
    static constexpr const char* complaint = shiftcheck::complaint;
    static constexpr char outOfMemory[] = "shiftcheck: out of memory while checking the text\n";
    using parser = shiftcheck::parser;

    static int check(parser& p, lexer::lexAnalyzer& analyzer, const char* /*text*/,
                     std::size_t /*room*/) {
        const int result = p.parse(&analyzer);
        std::printf("%s%d", shiftcheck::verdictLine(result), p.getStatistic(0));
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return driver::checkerMain<shiftcheckProgram>(argc, argv);
}
