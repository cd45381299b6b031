// explain: the names the trace gives terminals and sets, and what a walk
// would have accepted where it stopped, worked out from its graph and its
// choice sets rather than written down state by state.
#pragma once

#include "tablecheck/graphdata.h"

#include "grammar/notation/grammar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exprtrace {

// ident, number, end, error, or the word itself: as the picture names them.
std::string termName(std::int32_t term);
// identifier, number, end of text, or the word itself: as a verdict says.
std::string termLongName(std::int32_t term);
// Terminals as a sentence lists them: classes by name, words quoted, the
// last after "or": end of text, "*", "+" or "-".
std::string listed(const std::vector<std::int32_t>& terms);
// The members of a set as the picture writes them: {ident number (}.
std::string setLabel(grammar::termSet members);
// A set's members in code order, and back.
std::vector<std::int32_t> membersOf(grammar::termSet members);
grammar::termSet termsOf(const std::vector<std::int32_t>& terms);
// choice, call, jump, accept, accept-return or return: as the picture draws it.
std::string kindName(tablecheck::stateKind kind);

// The terminals for which the walk of graph g, going on from state with
// stack (top last), reaches a state that reads that terminal or ends with
// the text: what it would have accepted there. afterRead: state has read
// already and goes on from its other flags.
std::vector<std::int32_t> acceptable(const tablecheck::graphData& g, std::uint32_t state,
                                     bool afterRead, const std::vector<std::int32_t>& stack);

}  // namespace exprtrace
