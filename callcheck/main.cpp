// callcheck: checks the expression given as the first argument by recursive
// descent and writes the verdict (0 well-formed, 1 not), the lexemes read and
// the procedure count.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/printout.h"

#include "driver/program.h"

#include <cstdio>

namespace {

struct callcheckProgram {
    static constexpr const char* name = "callcheck";
    static constexpr const char* complaint = callcheck::complaint;
    static constexpr char outOfMemory[] = "callcheck: out of memory while checking the text\n";
    using parser = callcheck::parser;

    // The recursion runs on a stack as deep as the text's nesting needs.
    static int check(parser& p, lexer::lexAnalyzer& analyzer, const char* text, std::size_t room) {
        const callcheck::deepResult r = callcheck::parseDeep(p, &analyzer, text, room);
        if (r.error != 0)
            return driver::stackRefused(name, "the check", r.stackBytes, !r.measured, r.error);
        std::printf(callcheck::resultFormat, r.result, lexer::lCnt, callcheck::cCnt);
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return driver::checkerMain<callcheckProgram>(argc, argv);
}
