// Fuzz target: both parsers on the same text. The grammar is LL(1) and both
// steer by the same terminal sets, so they must agree on the verdict and on
// the number of lexemes read, and stop at the same byte; any disagreement is
// a fault in one of them. The tracer, which runs the same parsers watched,
// must give exactly the figures the unwatched ones give.
#include "fuzz/fuzztext.h"

#include "exprtrace/tracer.h"
#include "tests/wholecheck.h"

#include <cstdlib>
#include <string>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

std::string tableOutput(const testing_support::checkResult& r) {
    return (r.result == 0 ? "\nAll right.\n" : "\nError.\n") + std::to_string(r.count);
}

std::string callOutput(const testing_support::checkResult& r) {
    return "\n" + std::to_string(r.result) + " " + std::to_string(r.lexemes) + " " +
           std::to_string(r.count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzText(data, size);
    const testing_support::checkResult byTable = testing_support::tableCheck(text);
    const testing_support::checkResult byCalls = testing_support::callCheck(text);
    require((byTable.result == 0) == (byCalls.result == 0));
    require(byTable.lexemes == byCalls.lexemes);
    const exprtrace::summary traced = exprtrace::summarize(text);
    require(traced.tableOutput == tableOutput(byTable));
    require(traced.callOutput == callOutput(byCalls));
    require(traced.walkStop == traced.callStop);
    return 0;
}
