// Fuzz target: both parsers on the same text. The grammar is LL(1) and both
// steer by the same terminal sets, so they must agree on the verdict and on
// the number of lexemes read; any disagreement is a fault in one of them.
#include "fuzz/fuzztext.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"

#include <cstdlib>
#include <string>

namespace {

struct verdict {
    bool wellFormed;
    int lexemes;
};

verdict tableVerdict(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tablecheck::parser p;
    const int before = lexer::lCnt;
    const bool ok = p.parse(&analyzer) == 0;
    return {ok, lexer::lCnt - before};
}

verdict callVerdict(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser p;
    const int before = lexer::lCnt;
    const bool ok = callcheck::parseDeep(p, &analyzer, text.size()) == 0;
    return {ok, lexer::lCnt - before};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzText(data, size);
    const verdict byTable = tableVerdict(text);
    const verdict byCalls = callVerdict(text);
    if (byTable.wellFormed != byCalls.wellFormed || byTable.lexemes != byCalls.lexemes)
        std::abort();
    return 0;
}
