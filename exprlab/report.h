// report: a grammar's analysis as exprlab writes it, as a text for a reader
// (the grammar numbered, its sets, the LL(1) table, the LR(0) item sets,
// the SLR(1) ACTION and GOTO table, and each parser class's verdict with its
// conflicts and their examples) or as one JSON line; and the runs of a text,
// as a text's closing lines or the JSON line that ends the trace.
#pragma once

#include "exprlab/runs.h"

#include "grammar/analysis.h"

#include <string>
#include <vector>

namespace exprlab {

std::vector<std::string> analysisText(const grammar::analysis& a);
std::string analysisJson(const grammar::analysis& a);

std::vector<std::string> runsText(const labRuns& runs);
std::string runsJson(const labRuns& runs);

// How an action of a table reads: shift 8, reduce 2, accept.
std::string actionText(const grammar::action& a);

}  // namespace exprlab
