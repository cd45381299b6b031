// Fuzz target: any byte string as a grammar, read and, where it is one,
// analysed for every parser class with an example for each conflict; the
// bytes after its first NUL are a text its derived techniques run on. No
// input may end in a signal or fail to end. The walk and the descent, which
// test the same sets in the same order, must decide alike where both run,
// and every example must lead a parse into its conflict; every
// counterexample has a sentence or a reason for each way out of its cell,
// each sentence meeting the cell on its terminal and its tree spelling it.
// The shift-reduce parse runs on the SLR(1), LALR(1) and LR(1) tables
// alike. The lexer the
// grammar's terminals make hands out only the grammar's terminals or a
// rejected character, and reads the text to its end or to that character.
// Its pictures are drawn whatever its words. Each transformation ends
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

// The leaves of a tree, in order.
grammar::terminals leavesOf(const grammar::grammar& g, const grammar::parseTree& tree) {
    grammar::terminals out;
    std::vector<std::int32_t> todo{0};
    while (!todo.empty() && !tree.nodes.empty()) {
        const grammar::parseTree::node& n = tree.nodes[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (g.isTerminal(n.name))
            out.push_back(n.name);
        todo.insert(todo.end(), n.children.rbegin(), n.children.rend());
    }
    return out;
}

void counterexampleHolds(const grammar::analysis& a, const grammar::counterexample& c,
                         std::size_t ways, grammar::symbol t) {
    require(c.sentences.size() == ways && !c.why.empty());
    for (const auto& s : c.sentences) {
        if (!s)
            continue;
        require(s->at <= s->text.size());
        require((s->at < s->text.size() ? s->text[s->at] : lexer::termEnd) == t);
        require(leavesOf(a.rules, s->tree) == s->text);
    }
}

void counterexamplesHold(const grammar::analysis& a) {
    for (const grammar::ll1Conflict& c : a.ll1)
        counterexampleHolds(a, c.counter, c.alternatives.size(), c.terminal);
    for (const auto* list : {&a.slrConflicts, &a.lalrConflicts, &a.lr1Conflicts})
        for (const grammar::cellConflict& c : *list)
            counterexampleHolds(a, c.counter, c.actions.size(), c.terminal);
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
            exprlab::walkParser<tablecheck::silentWalk> walk(g, a.derivedLexer, {},
                                                             grammar::runStepsFor(text.size()));
            return walk.parse(&l);
        }).first;
    const int descended =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::descentParser<callcheck::silentDescent> descent(
                a.rules, a.derivedLexer, a.selections, {}, grammar::runStepsFor(text.size()));
            return descent.parse(&l);
        }).first;
    require((walked == 0) == (descended == 0));
    if (a.props.selfCycle)
        return;
    for (const grammar::lrClass c :
         {grammar::lrClass::slr1, grammar::lrClass::lalr1, grammar::lrClass::lr1})
        if (const grammar::parseTable* table = grammar::tableFor(a, c))
            (void)lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
                exprlab::shiftParser<shiftcheck::silentShift> shift(
                    a.rules, a.derivedLexer, *table, {}, grammar::runStepsFor(text.size()));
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
    counterexamplesHold(a);
    require(!exprlab::walkDot(a).empty() && !exprlab::shiftDot(a).empty() &&
            !exprlab::lalrDot(a).empty() && !exprlab::lexerDot(a).empty());
    require(!a.lr1.complete || !exprlab::lr1Dot(a).empty());
    lexText(a, text.substr(0, 256));
    runText(a, text.substr(0, 256));
    return 0;
}
