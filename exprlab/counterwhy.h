// counterwhy: why a conflict's counterexample is as it is, in the words a
// learner reads under the conflict and in the JSON's "why": the records the
// explanation returns, each a clause, joined by semicolons.
#pragma once

#include "grammar/explain/counterexample.h"
#include "grammar/notation/grammar.h"

#include <string>
#include <vector>

namespace exprlab {

// ways: what the cell's ways are called, "shift 11", "production 2".
std::string counterWhyText(const grammar::grammar& g, const grammar::counterexample& c,
                           const std::vector<std::string>& ways);

}  // namespace exprlab
