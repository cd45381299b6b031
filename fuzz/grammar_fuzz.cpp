// Fuzz target: any byte string as a grammar, read and, where it is one,
// analysed for every parser class with an example for each conflict; the
// bytes after its first NUL are a text its derived techniques run on. An
// input that begins with byte 1 is instead a recipe for a grammar's shape
// (shapeOf): rules of a few nonterminals over a few terminals, so that
// left recursion inside nonterminals that derive nothing, mutual
// recursion, cycles and empty productions come at once. No input may end
// in a signal or fail to end, and every form the lab writes (text, JSON,
// why, each picture, each technique on each table) is written. The walk and the descent, which
// test the same sets in the same order, must decide alike where both run,
// and every example must lead a parse into its conflict; every
// counterexample has a sentence or a reason for each way out of its cell,
// each sentence meeting the cell on its terminal and its tree spelling it.
// The shift-reduce parse runs on the SLR(1), LALR(1) and LR(1) tables
// alike. The lexer the
// grammar's terminals make hands out only the grammar's terminals or a
// rejected character, and reads the text to its end or to that character.
// Its pictures are drawn whatever its words. Each transformation ends
// in a grammar the notation reads back, which its steps' changes made in
// turn on the grammar give, or in a refusal of one line. Earley's chart
// keeps its bound, and where it and CYK over the normal form both decide
// they agree; every tree and derivation of the text spells it.
#include "exprlab/derive.h"
#include "exprlab/general.h"
#include "exprlab/generalreport.h"
#include "exprlab/labdescent.h"
#include "exprlab/labshift.h"
#include "exprlab/labwalk.h"
#include "exprlab/report.h"
#include "exprlab/transform.h"

#include "grammar/analysis.h"
#include "grammar/notation/errors.h"

#include "exprlab/runs.h"
#include "exprlab/whyreport.h"

#include "testsupport/replay.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

// A fault only where the search proves the example misses its cell: its
// own bound met first says nothing. The first few of a table, each search
// as long as the one that found it, which the sanitizers slow down.
void examplesLeadIntoTheirCells(const grammar::analysis& a, const grammar::parseTable& t,
                                const std::vector<grammar::cellConflict>& conflicts) {
    constexpr std::size_t checked = 4;
    for (std::size_t i = 0; i < conflicts.size() && i < checked; ++i)
        if (const grammar::cellConflict& c = conflicts[i]; c.example)
            require(grammar::cellReached(a.rules, t, *c.example, c.state,
                                         c.example->size() - (c.terminal != lexer::termEnd)) !=
                    grammar::reach::no);
}

// A grammar of shape: the recipe's first byte gives 1 to 6 nonterminals,
// each two bytes after a production: its left side, then its length (0 to
// 4, 0 the empty one) and as many symbols, each a nonterminal or one of
// four terminals. The start is the first nonterminal.
std::string shapeOf(std::string_view recipe) {
    constexpr std::array<const char*, 6> names{"S", "A", "B", "C", "D", "E"};
    constexpr std::array<const char*, 4> terminals{"\"x\"", "\")\"", "identifier", "\"y\""};
    if (recipe.empty())
        return "S -> empty\n";
    const std::size_t n = 1 + static_cast<unsigned char>(recipe[0]) % names.size();
    std::string out;
    std::size_t at = 1;
    const auto next = [&] {
        return at < recipe.size() ? static_cast<unsigned char>(recipe[at++]) : 0U;
    };
    for (std::size_t rules = 0; at < recipe.size() && rules < 24; ++rules) {
        out += std::string(names[next() % n]) + " ->";
        const unsigned length = next() % 5;
        if (length == 0)
            out += " empty";
        for (unsigned k = 0; k < length; ++k) {
            const unsigned s = next() % (n + terminals.size());
            out += std::string(" ") + (s < n ? names[s] : terminals[s - n]);
        }
        out += "\n";
    }
    // A nonterminal used and never defined gets a rule that derives
    // nothing and calls itself first: the shape that must stop no run.
    for (std::size_t k = 0; k < n; ++k) {
        const std::string name = names[k];
        const bool used = out.find(" " + name) != std::string::npos;
        const bool defined =
            out.rfind(name + " ->", 0) == 0 || out.find("\n" + name + " ->") != std::string::npos;
        if (used && !defined)
            out.append(name).append(" -> ").append(name).append(" \"y\"\n");
    }
    return out.empty() ? "S -> empty\n" : out;
}

// Every form the lab writes of the grammar and of the text's runs, on each
// table, written where nobody reads it.
void writeEverything(const grammar::analysis& a, const grammar::explanations& ex,
                     const std::string& text) {
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    exprtrace::output out(nowhere);
    for (const std::string& line : exprlab::analysisText(a, ex))
        out.line(line);
    out.line(exprlab::analysisJson(a, ex));
    out.line(exprlab::tablesJson(a));
    const grammar::reasons why = grammar::reasonsOf(a.rules);
    out.line(exprlab::whyJson(a, why));
    // As the page takes a grammar too large to hold: the first conflicts,
    // the tables without their rows, and the rows a part at a time, past
    // the last state too.
    const auto piece = [&](std::string_view s) { out.part(s); };
    exprlab::analysisJson(a, ex, piece, 1);
    exprlab::tablesJson(a, piece, exprlab::tableRows::onRequest);
    for (const grammar::lrClass c :
         {grammar::lrClass::slr1, grammar::lrClass::lalr1, grammar::lrClass::lr1})
        for (const std::size_t from :
             {std::size_t{0}, a.lr0.states.size() / 2, a.lr1.states.size()})
            exprlab::tableRowsJson(a, c, from, a.lr0.states.size() / 2 + 1, piece);
    exprlab::reasonsJson(a, why, {a.lr0.states.size() / 2, SIZE_MAX}, piece);
    out.line("");
    for (const std::string& line : exprlab::whyText(a, why))
        out.line(line);
    for (const grammar::lrClass c :
         {grammar::lrClass::slr1, grammar::lrClass::lalr1, grammar::lrClass::lr1})
        for (const bool json : {false, true}) {
            const exprtrace::vocabulary words = exprlab::labVocabulary(a, c);
            exprtrace::options shown = exprtrace::options::of(
                {exprtrace::section::lexemes, exprtrace::section::walk, exprtrace::section::descent,
                 exprtrace::section::ll1, exprtrace::section::shift},
                json);
            const exprlab::labRuns runs = exprlab::runText(a, words, text, shown, out, c);
            out.line(exprlab::runsJson(a, runs));
            for (const std::string& line : exprlab::runsText(a, runs))
                out.line(line);
        }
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
    if (!c.sought)
        return;
    require(c.sentences.size() == ways && !c.why.empty());
    for (const auto& s : c.sentences) {
        if (!s)
            continue;
        require(s->at <= s->text.size());
        require((s->at < s->text.size() ? s->text[s->at] : lexer::termEnd) == t);
        require(leavesOf(a.rules, s->tree) == s->text);
    }
}

void counterexamplesHold(const grammar::analysis& a, const grammar::explanations& ex) {
    for (std::size_t k = 0; k < a.ll1.size(); ++k)
        counterexampleHolds(a, ex.ll1[k], a.ll1[k].alternatives.size(), a.ll1[k].terminal);
    for (const grammar::lrClassRow& row : grammar::lrClasses) {
        const std::vector<grammar::cellConflict>& conflicts = (a.*row.table).conflicts;
        for (std::size_t k = 0; k < conflicts.size(); ++k)
            counterexampleHolds(a, ex.of(row.of, k), conflicts[k].actions.size(),
                                conflicts[k].terminal);
    }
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

// The general parsers agree where both decide; every tree shown and the
// derivations spell the text; what they write is written.
void generalHolds(const grammar::analysis& a, const std::string& text) {
    const exprlab::generalRuns r = exprlab::generalRun(a, text, {8, 2});
    const grammar::earleyChart& c = r.earley.chart;
    require(c.work <= c.bound && (!c.sentence || !r.lexed.rejected));
    const grammar::cykTable& t = r.cyk.table;
    if (r.cyk.normal.form && !c.bounded && !t.tooLong && !t.bounded)
        require(t.sentence == c.sentence);
    require(c.sentence || r.earley.trees.shown.empty());
    for (const grammar::shownTree& tree : r.earley.trees.shown)
        require(leavesOf(a.rules, tree.tree) == r.lexed.terminals);
    if (r.earley.derivations && !r.earley.derivations->tooLong)
        require(r.earley.derivations->leftmost.back().symbols == r.lexed.terminals &&
                r.earley.derivations->rightmost.back().symbols == r.lexed.terminals);
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    exprtrace::output out(nowhere);
    for (const std::string& line : exprlab::earleyText(a, r))
        out.line(line);
    for (const std::string& line : exprlab::cykText(r))
        out.line(line);
}

void runText(const grammar::analysis& a, const std::string& text) {
    generalHolds(a, text);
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
    const std::string source = grammarBytes > 0 && bytes[0] == '\x01'
                                   ? shapeOf(std::string_view(bytes + 1, grammarBytes - 1))
                                   : std::string(bytes, grammarBytes);
    const grammar::readResult r = grammar::read(source);
    if (!r.ok()) {
        require(!grammar::errorLine(r.error, source).empty());
        return 0;
    }
    for (const exprlab::transformation how :
         {exprlab::transformation::leftRecursion, exprlab::transformation::leftFactor,
          exprlab::transformation::useless, exprlab::transformation::cnf}) {
        const exprlab::transformed t = exprlab::transform(r.read, how);
        require(t.refused.empty() ? grammar::read(t.grammar).ok()
                                  : t.grammar.empty() && t.refused.find('\n') == std::string::npos);
        if (t.refused.empty())
            require(testing_support::replayFault(r.read, t, grammar::read(t.grammar).read).empty());
    }
    const grammar::analysed analysed = grammar::analyse(r.read);
    if (!analysed.done)
        return 0;
    const grammar::analysis& a = *analysed.done;
    examplesLeadIntoTheirCells(a, a.slr.cells, a.slr.conflicts);
    examplesLeadIntoTheirCells(a, a.lalr.cells, a.lalr.conflicts);
    examplesLeadIntoTheirCells(a, a.lr1Table.cells, a.lr1Table.conflicts);
    const grammar::explanations explained = grammar::explainConflicts(a);
    counterexamplesHold(a, explained);
    require(!exprlab::walkDot(a).empty() && !exprlab::shiftDot(a).empty() &&
            !exprlab::lalrDot(a).empty() && !exprlab::lexerDot(a).empty());
    require(!a.lr1.complete || !exprlab::lr1Dot(a).empty());
    lexText(a, text.substr(0, 256));
    runText(a, text.substr(0, 256));
    writeEverything(a, explained, text.substr(0, 64));
    return 0;
}
