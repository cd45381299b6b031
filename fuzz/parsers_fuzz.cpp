// Fuzz target: the three parsers on the same text. The grammar is LL(1) and
// both top-down parsers steer by the same terminal sets, so they must agree
// on the verdict and on the number of lexemes read, and stop at the same
// byte; the bottom-up one, whose SLR(1) tables detect an error on the
// lookahead where no action stands, must agree with them too. Any
// disagreement is a fault in one of them. The tracer, which runs the same parsers watched,
// must give exactly the figures the unwatched ones give, and mark where each
// technique decides a failure, with the reason the rules give.
#include "fuzz/fuzztext.h"

#include "exprtrace/tracer.h"
#include "testsupport/decisions.h"
#include "testsupport/texts.h"
#include "testsupport/wholecheck.h"

#include <cstdlib>
#include <string>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzText(data, size);
    using namespace testing_support;
    const checkResult byTable = tableCheck(text);
    const checkResult byCalls = callCheck(text);
    require((byTable.result == 0) == (byCalls.result == 0));
    require(byTable.lexemes == byCalls.lexemes);
    // Bottom up, with these tables, the error is found at the same lexeme.
    const checkResult byShifts = shiftCheck(text);
    require(byShifts.result == byCalls.result);
    require(byShifts.lexemes == byCalls.lexemes);
    const exprtrace::summary traced = exprtrace::summarize(text);
    require(traced.tableOutput == tableOutput(byTable.result, byTable.count));
    require(traced.callOutput == callOutput(byCalls.result, byCalls.lexemes, byCalls.count));
    require(traced.shiftOutput == shiftOutput(byShifts.result, byShifts.count));
    require(traced.walkStop == traced.callStop && traced.walkStop == traced.shiftStop);
    require(decisionFaults(text).empty());
    return 0;
}
