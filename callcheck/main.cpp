// callcheck: checks the expression given as the first argument by recursive
// descent and writes the verdict (0 well-formed, 1 not), the lexemes read and
// the procedure count.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/printout.h"
#include "driver/flushout.h"
#include "driver/program.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* program = "callcheck";
constexpr char outOfMemory[] = "callcheck: out of memory while checking the text\n";

int check(const char* text, std::size_t room) {
    lexer::textReader reader(text);
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser checker;
    const callcheck::deepResult r = callcheck::parseDeep(checker, &analyzer, text, room);
    if (r.error != 0)
        return driver::stackRefused(program, "the check", r.stackBytes, !r.measured, r.error);
    std::printf(callcheck::resultFormat, r.result, lexer::lCnt, callcheck::cCnt);
    return driver::finishOutput(program, 0);
}

}  // namespace

int main(int argc, char** argv) {
    return driver::checkerMain<outOfMemory>(argc, argv, program, callcheck::complaint, check);
}
