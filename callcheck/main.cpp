// callcheck: checks the expression given as the first argument by recursive
// descent and writes the verdict (0 well-formed, 1 not), the lexemes read and
// the procedure count.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "driver/flushout.h"
#include "driver/stackroom.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* program = "callcheck";

int check(const char* text, std::size_t room) {
    lexer::textReader reader(text);
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser checker;
    const callcheck::deepResult r = callcheck::parseDeep(checker, &analyzer, text, room);
    if (r.error != 0) {
        const std::string why = std::string("the check needs a stack of ") +
                                (r.measured ? "" : "up to ") +
                                std::to_string((r.stackBytes + 1023) / 1024) +
                                " KiB and no thread could have it: " + std::strerror(r.error);
        return driver::cannotCheck(program, why.c_str());
    }
    std::printf("\n%d %d %d", r.result, lexer::lCnt, callcheck::cCnt);
    return driver::finishOutput(program, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        std::printf("\n0 0 0");
        return driver::finishOutput(program, -1);
    }
    driver::oneArena();
    try {
        return driver::withDriverStack([&](std::size_t room) { return check(argv[1], room); });
    } catch (const std::bad_alloc&) {
        return driver::cannotCheck(program, "out of memory while checking the text");
    }
}
