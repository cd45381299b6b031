// A grammar written out: a production as the trace names a reduction
// ("R -> identifier", "Y -> empty"), an LR item with its dot, and the whole
// grammar in the notation, a rule a line with its alternatives, as the
// README and the page show it.
#pragma once

#include "grammar/lr/lr0.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"

#include <string>
#include <vector>

namespace grammar {

// "R -> ( S )": the symbols as a production names them.
std::string productionText(const grammar& g, std::size_t p);

// "R -> "(" S ")"": the production as the notation writes it.
std::string notationText(const grammar& g, std::size_t p);

// "R -> ( . S )", the terminals by their short names, as the pictures
// name them.
std::string itemText(const grammar& g, const itemIndex& at, item i);
// The same of a production with its dot at a place.
std::string dottedText(const grammar& g, std::size_t production, std::size_t dot);

// An item with the terminals that may follow it, as the LALR(1) and LR(1)
// item sets show it: "S -> if E then S .  { end else }".
std::string itemText(const grammar& g, const itemIndex& at, item i, termSet ahead);

// How a sentence names a terminal: "=", identifier, the end of the text.
std::string termText(const grammar& g, symbol t);

// How an action of a table reads: shift 8, reduce 2, accept; its kind
// alone: shift, reduce, accept, error.
std::string actionText(const action& a);
const char* actionKindName(actionKind k);

// One rule a nonterminal, in the grammar's order, the augmented start
// left out: "Y → "+" S | "-" S | ε" with arrow "→" and the empty
// alternative written as empty.
std::vector<std::string> ruleLines(const grammar& g, std::string_view arrow,
                                   std::string_view empty);

}  // namespace grammar
