// callcheck: checks the expression given as the first argument by recursive
// descent and writes the verdict (0 well-formed, 1 not), the lexemes read and
// the procedure count.
#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "lexer/flushout.h"
#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc <= 1) {
        std::printf("\n0 0 0");
        return lexer::finishOutput("callcheck", -1);
    }
    lexer::textReader reader(argv[1]);
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser checker;
    const int result = callcheck::parseDeep(checker, &analyzer, std::strlen(argv[1]));
    std::printf("\n%d %d %d", result, lexer::lCnt, callcheck::cCnt);
    return lexer::finishOutput("callcheck", 0);
}
