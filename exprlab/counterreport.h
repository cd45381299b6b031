// counterreport: a conflict's counterexample as exprlab writes it, in
// lines under the conflict (an ambiguous one says so first; each way's
// sentence, where it meets the conflict, and its tree as an indented
// outline; then why) or as the conflict's "counterexample" member of JSON,
// each tree nested arrays: [name, child, ...] a nonterminal, a name a
// terminal.
#pragma once

#include "exprtrace/jsonline.h"

#include "grammar/explain/counterexample.h"

#include <string>
#include <string_view>
#include <vector>

namespace exprlab {

// A tree as an indented outline, a node a line after margin, each child
// two blanks further in, a terminal with the spelling words give it where
// that is not its name; and as nested arrays.
void treeLines(const grammar::grammar& g, const grammar::parseTree& t,
               const std::vector<std::string>& words, std::vector<std::string>& out,
               std::string_view margin);
void treeJson(exprtrace::jsonLine& j, const grammar::grammar& g, const grammar::parseTree& t);

// ways: what the cell's ways are called, "shift 11", "production 2".
std::vector<std::string> counterexampleLines(const grammar::grammar& g,
                                             const grammar::counterexample& c,
                                             const std::vector<std::string>& ways);

void counterexampleJson(exprtrace::jsonLine& j, const grammar::grammar& g,
                        const grammar::counterexample& c, const std::vector<std::string>& ways);

}  // namespace exprlab
