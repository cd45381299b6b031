// loops: where the shift-reduce parse of a grammar would reduce for ever.
// Its SLR(1) table, resolved as the parse resolves it, can reduce an empty
// production before a terminal again and again, each time pushing the
// same state: left recursion hidden behind an empty nonterminal. The
// analysis lists each such state and terminal, with the production, an
// example text that gets there and why; a run that gets there stops and
// says the same.
#pragma once

#include "exprlab/labshift.h"

#include "grammar/analysis.h"

#include <optional>
#include <string>
#include <vector>

namespace exprlab {

struct shiftLoop {
    std::size_t state;  // where the repeated reduction is made
    grammar::symbol terminal;
    std::size_t production;
    std::optional<grammar::terminals> example;
};

// Each place the resolved table reduces for ever, found from every state
// and terminal, in the order of the states.
std::vector<shiftLoop> shiftLoopsOf(const grammar::analysis& a);

// "reduces Y -> empty for ever in state 15 before "-": B -> Y B "+" is
// left-recursive through the empty Y".
// shown is a state of the table named; an LR(1) state's why is that of
// the LR(0) state with its items.
std::string loopSentence(const grammar::analysis& a, std::size_t shown, grammar::symbol terminal,
                         std::size_t production, grammar::lrClass table = grammar::lrClass::slr1);

}  // namespace exprlab
