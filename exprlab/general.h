// general: a text through the general parsers the lab runs on any grammar,
// beside the techniques derived from it: Earley's chart, the text's trees,
// where the first two part and the derivations of one; and CYK over the
// grammar's Chomsky normal form. Each is a row: its key, its name, what it
// makes of the text; the reports write them.
#pragma once

#include "exprlab/transform.h"

#include "grammar/analysis.h"
#include "grammar/general/cyk.h"
#include "grammar/general/derivation.h"
#include "grammar/general/earley.h"
#include "grammar/general/forest.h"
#include "grammar/lexicon/lexicon.h"

#include <array>
#include <optional>
#include <string>

namespace exprlab {

struct generalOptions {
    std::size_t trees = grammar::shownTrees;          // the most trees shown
    std::size_t tree = 1;                             // whose derivations, counted from 1
    std::size_t chartBound = grammar::maxEarleyWork;  // the chart's items and links
};

struct earleyRun {
    grammar::earleyChart chart;
    grammar::textTrees trees;
    std::size_t derived = 0;  // the tree whose derivations are given, from 0
    std::optional<grammar::derivations> derivations;  // none where there is no such tree
};

struct cykRun {
    chomsky normal;
    grammar::cykTable table;
};

struct generalRuns {
    grammar::lexedText lexed;  // the text as the grammar's lexer reads it
    earleyRun earley;
    cykRun cyk;
};

using generalRunner = void (*)(const grammar::analysis&, const generalOptions&, generalRuns&);
void earleyOf(const grammar::analysis& a, const generalOptions& o, generalRuns& runs);
void cykOf(const grammar::analysis& a, const generalOptions& o, generalRuns& runs);

// The general parsers as rows, in the order they run and are listed.
struct generalRow {
    const char* key;
    const char* name;
    generalRunner run;
};
inline constexpr std::array<generalRow, 2> generalParsers{{
    {"earley", "Earley parse", earleyOf},
    {"cyk", "CYK parse", cykOf},
}};

generalRuns generalRun(const grammar::analysis& a, const std::string& text,
                       const generalOptions& o = {});

}  // namespace exprlab
