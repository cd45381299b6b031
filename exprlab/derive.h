// What the lab derives from a learner's grammar for its three techniques:
// the syntax graph the walk runs on, in tablecheck's encoding and state
// kinds, and the vocabulary the tracer names their events by.
//
// The graph has a diagram per nonterminal, in the grammar's order. Its
// choice states come first, one per production: each tests its
// production's selection set and, but for a nonterminal's last, goes on to
// the next alternative on a miss. Then each alternative's states, in order:
// a terminal is accepted (and, last, accepted with a return); a nonterminal
// is called, its resume state the one after, or, last, jumped into, so
// that its return is the alternative's; an empty alternative returns.
#pragma once

#include "exprtrace/vocabulary.h"
#include "tablecheck/graphdata.h"

#include "grammar/analysis.h"

#include <vector>

namespace exprlab {

tablecheck::graphData walkGraphOf(const grammar::grammar& g,
                                  const std::vector<grammar::termSet>& selections);

// The sets the descent tests are the selection sets, set k that of
// production k + 1; the shift-reduce parse has the actions of the table it
// runs on, the SLR(1) table's unless another was made and chosen.
exprtrace::vocabulary labVocabulary(const grammar::analysis& a,
                                    grammar::lrClass table = grammar::lrClass::slr1);

}  // namespace exprlab
