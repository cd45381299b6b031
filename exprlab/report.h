// report: a grammar's analysis as exprlab writes it, one file a form
// (textreport, jsonreport, dotreport): as a text for a reader
// (the grammar numbered, its sets, the LL(1) table, the LR(0) item sets,
// the SLR(1) ACTION and GOTO table, and each parser class's verdict with its
// conflicts and their examples) or as JSON lines; the graphs to draw; and
// the runs of a text, as a text's closing lines or the JSON line that ends
// the trace.
#pragma once

#include "exprlab/runs.h"
#include "exprlab/staterange.h"

#include "exprtrace/jsonline.h"

#include "grammar/analysis.h"
#include "grammar/explain/counterexample.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace exprlab {

// Each conflict with the explanations explainConflicts found of it.
std::vector<std::string> analysisText(const grammar::analysis& a, const grammar::explanations& ex);
// The same, a section at a time, each handed over as soon as it is made: a
// grammar within the limits can fill hundreds of megabytes, never held
// whole.
void analysisText(const grammar::analysis& a, const grammar::explanations& ex,
                  const std::function<void(const std::vector<std::string>&)>& write);
std::string analysisJson(const grammar::analysis& a, const grammar::explanations& ex);
// The same, a piece at a time: a grammar within the limits fills hundreds
// of megabytes. A reader that cannot hold them all takes each class's
// first conflicts alone, and "conflictCount" says how many it has.
void analysisJson(const grammar::analysis& a, const grammar::explanations& ex,
                  const exprtrace::jsonLine::writer& write, std::size_t mostConflicts = SIZE_MAX);

// The tables themselves, for whoever draws them: the productions numbered,
// every filled cell of the LL(1) table, each LR(0) state's items (its
// kernel first), every filled ACTION and GOTO cell of the SLR(1) table,
// and the LR(0) state each LR(1) state shares its items with.
std::string tablesJson(const grammar::analysis& a);
// A reader that cannot hold the tables whole takes them without their LR
// rows, "onRequest" giving each LR table's number of states, and asks
// for rows as it needs them.
enum class tableRows : std::uint8_t { all, onRequest };
void tablesJson(const grammar::analysis& a, const exprtrace::jsonLine::writer& write,
                tableRows rows = tableRows::all);
// {"rows": {"table": key, "from": k, "states": [...], "action": [...],
// "goto": [...], "slr1": {"action": [...], "goto": [...]}}}: the states
// [from, from + count) of a table as tablesJson writes them, and for
// LALR(1) and LR(1) the SLR(1) cells of the same items.
void tableRowsJson(const grammar::analysis& a, grammar::lrClass table, std::size_t from,
                   std::size_t count, const exprtrace::jsonLine::writer& write);

// The derived syntax graph or the LR(0) automaton, for Graphviz.
std::string walkDot(const grammar::analysis& a);
std::string shiftDot(const grammar::analysis& a);
// The LALR(1) and canonical LR(1) automata, each item with its lookaheads;
// the analysis must have made them (LR(1) within its limit).
std::string lalrDot(const grammar::analysis& a);
std::string lr1Dot(const grammar::analysis& a);
std::string lexerDot(const grammar::analysis& a);

std::vector<std::string> runsText(const grammar::analysis& a, const labRuns& runs);
std::string runsJson(const grammar::analysis& a, const labRuns& runs);

}  // namespace exprlab
