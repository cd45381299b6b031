// generalreport: the general parsers' runs as exprlab writes them: the
// Earley chart set by set, each item with how it came, the text's trees
// with where the first two part, a tree's leftmost and rightmost
// derivations, and the CYK table; each parser's line among the Runs, and
// the Verdict's first, which says what the grammar makes of the text; and
// as the members "earley" and "cyk" of the runs' JSON.
#pragma once

#include "exprlab/general.h"

#include "exprtrace/jsonline.h"

#include "grammar/analysis.h"

#include <string>
#include <vector>

namespace exprlab {

std::vector<std::string> earleyText(const grammar::analysis& a, const generalRuns& r);
std::vector<std::string> cykText(const generalRuns& r);

// "  Earley parse: a sentence of the grammar, 2 trees", a line a parser.
std::vector<std::string> generalRunLines(const grammar::analysis& a, const generalRuns& r);
// "a sentence of the grammar (Earley: 2 trees)", "no sentence of the
// grammar", or why Earley's parse could not tell.
std::string grammarVerdict(const grammar::grammar& g, const generalRuns& r);
// "1 tree", "3 trees", "infinitely many: A derives A".
std::string countText(const grammar::grammar& g, const grammar::treeCount& c);

void generalJson(exprtrace::jsonLine& j, const grammar::analysis& a, const generalRuns& r);

}  // namespace exprlab
