/*
 * Lexes a text once and runs each general parser over the result, every one filling its own part
 * of the same record.
 */
#include "exprlab/general.h"

namespace exprlab {

// With trees 2 and tree 5, five trees are sought, the one at index 4 is derived, and the list is
// cut back to two. The cut must come after the derivation, which reads that list.
void earleyOf(const grammar::analysis& a, const generalOptions& o, generalRuns& runs) {
    earleyRun& e = runs.earley;
    e.chart = grammar::earley(a.rules, runs.lexed.terminals, !runs.lexed.rejected, o.chartBound);
    e.trees = grammar::treesOf(a.rules, e.chart, std::max<std::size_t>(o.trees, o.tree));
    e.derived = o.tree - 1;
    if (e.derived < e.trees.shown.size())
        e.derivations = grammar::derivationsOf(a.rules, e.trees.shown[e.derived].tree);
    // Those asked for alone are shown; the one derived was sought with them.
    if (e.trees.shown.size() > o.trees)
        e.trees.shown.resize(o.trees);
}

// A grammar without a normal form leaves the table as it was made. A rejected text is no sentence
// even if the lexemes before the rejected byte form one.
void cykOf(const grammar::analysis& a, const generalOptions& /*o*/, generalRuns& runs) {
    cykRun& c = runs.cyk;
    c.normal = chomskyOf(a.rules);
    if (c.normal.form) {
        c.table = grammar::cyk(*c.normal.form, runs.lexed.terminals);
        c.table.sentence = c.table.sentence && !runs.lexed.rejected;
    }
}

generalRuns generalRun(const grammar::analysis& a, const std::string& text,
                       const generalOptions& o) {
    generalRuns runs;
    runs.lexed = grammar::lexed(a.derivedLexer, text);
    for (const generalRow& row : generalParsers)
        row.run(a, o, runs);
    return runs;
}

}  // namespace exprlab
