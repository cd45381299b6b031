// meets: whether the runs the lab steps, which settle each conflict by its
// first entry (a shift, else the first production), get to a conflict on
// its example: an example shows that some parse meets the cell, and the
// run may take another way at an earlier conflict. The LL(1) parse stands
// for the descent, which expands the same nonterminals at the same lexemes.
#pragma once

#include "grammar/analysis.h"

namespace exprlab {

// The LL(1) parse expands nonterminal with terminal at hand.
bool ll1RunMeets(const grammar::analysis& a, const grammar::terminals& example,
                 grammar::symbol nonterminal, grammar::symbol terminal);

// The shift-reduce parse, on the table given (SLR(1)'s unless told), stands
// in state with terminal as its lookahead; with grammar::noSymbol, with any.
bool shiftRunMeets(const grammar::analysis& a, const grammar::terminals& example, std::size_t state,
                   grammar::symbol terminal, const grammar::parseTable* table = nullptr);

}  // namespace exprlab
