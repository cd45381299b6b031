// Fuzz target: both parsers on the same text. The grammar is LL(1) and both
// steer by the same terminal sets, so they must agree on the verdict and on
// the number of lexemes read; any disagreement is a fault in one of them.
#include "fuzz/fuzztext.h"

#include "tests/wholecheck.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzText(data, size);
    const testing_support::checkResult byTable = testing_support::tableCheck(text);
    const testing_support::checkResult byCalls = testing_support::callCheck(text);
    if ((byTable.result == 0) != (byCalls.result == 0) || byTable.lexemes != byCalls.lexemes)
        std::abort();
    return 0;
}
