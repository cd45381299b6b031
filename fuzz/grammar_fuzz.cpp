// Fuzz target: any byte string as a grammar, read and, where it is one,
// analysed for every parser class with an example for each conflict; the
// bytes after its first NUL are a text its derived techniques run on. No
// input may end in a signal or fail to end. The walk and the descent, which
// test the same sets in the same order, must decide alike where both run,
// and every example must lead a parse into its conflict. The lexer the
// grammar's terminals make hands out only the grammar's terminals or a
// rejected character, and reads the text to its end or to that character.
// Its three pictures are drawn whatever its words. Each transformation ends
// in a grammar the notation reads back or in a refusal of one line.
#include "exprlab/derive.h"
#include "exprlab/labdescent.h"
#include "exprlab/labshift.h"
#include "exprlab/labwalk.h"
#include "exprlab/report.h"
#include "exprlab/transform.h"

#include "grammar/analysis.h"
#include "grammar/errors.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

void examplesLeadIntoTheirCells(const grammar::analysis& a, const grammar::parseTable& t,
                                const std::vector<grammar::cellConflict>& conflicts) {
    for (const grammar::cellConflict& c : conflicts)
        if (c.example)
            require(grammar::reachesCell(a.rules, t, *c.example, c.state,
                                         c.example->size() - (c.terminal != lexer::termEnd)));
}

void lexText(const grammar::analysis& a, const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader, a.derivedLexer.graph);
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::int32_t t = a.derivedLexer.terminalOf(analyzer.getLexem());
        require(t < a.rules.terminalCount());
        if (t <= lexer::termEnd)
            return;
    }
    require(false);
}

void runText(const grammar::analysis& a, const std::string& text) {
    if (a.props.leftCycle)
        return;
    const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
    const int walked =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::walkParser<tablecheck::silentWalk> walk(g, a.derivedLexer, {});
            return walk.parse(&l);
        }).first;
    const int descended =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::descentParser<callcheck::silentDescent> descent(a.rules, a.derivedLexer,
                                                                     a.selections, {});
            return descent.parse(&l);
        }).first;
    require((walked == 0) == (descended == 0));
    if (a.props.selfCycle)
        return;
    (void)lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
        exprlab::shiftParser<shiftcheck::silentShift> shift(a.rules, a.derivedLexer, a.slr, {});
        return shift.parse(&l);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t grammarBytes = strnlen(bytes, size);
    const std::string text =
        grammarBytes + 1 < size
            ? std::string(bytes + grammarBytes + 1,
                          strnlen(bytes + grammarBytes + 1, size - grammarBytes - 1))
            : std::string();
    const std::string source(bytes, grammarBytes);
    const grammar::readResult r = grammar::read(source);
    if (!r.ok()) {
        require(!grammar::errorLine(r.error, source).empty());
        return 0;
    }
    for (const exprlab::transformation how :
         {exprlab::transformation::leftRecursion, exprlab::transformation::leftFactor,
          exprlab::transformation::useless}) {
        const exprlab::transformed t = exprlab::transform(r.read, how);
        require(t.refused.empty() ? grammar::read(t.grammar).ok()
                                  : t.grammar.empty() && t.refused.find('\n') == std::string::npos);
    }
    const grammar::analysed analysed = grammar::analyse(r.read);
    if (!analysed.done)
        return 0;
    const grammar::analysis& a = *analysed.done;
    examplesLeadIntoTheirCells(a, a.slr, a.slrConflicts);
    examplesLeadIntoTheirCells(a, a.lalr, a.lalrConflicts);
    examplesLeadIntoTheirCells(a, a.lr1Table, a.lr1Conflicts);
    require(!exprlab::walkDot(a).empty() && !exprlab::shiftDot(a).empty() &&
            !exprlab::lexerDot(a).empty());
    lexText(a, text.substr(0, 256));
    runText(a, text.substr(0, 256));
    return 0;
}
