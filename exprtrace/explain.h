// explain: the names the trace gives terminals, sets and states, and what
// the walk would have accepted where it stopped, worked out from the table
// and its choice sets (FIRST and FOLLOW of the grammar) rather than written
// down state by state.
#pragma once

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
std::string setLabel(const std::vector<std::int32_t>& members);
// The members of choice set k of the walk, and of set k of the descent.
std::vector<std::int32_t> choiceList(std::uint32_t k);
std::vector<std::int32_t> descentList(std::uint32_t k);
// choice, call, jump, accept, accept-return or return: as the picture draws it.
std::string kindOf(std::uint32_t state);

// The terminals for which the walk, going on from state with stack (top
// last), reaches a state that reads that terminal or ends with the text:
// what it would have accepted there. afterRead: state has read already and
// goes on from its other flags.
std::vector<std::int32_t> acceptable(std::uint32_t state, bool afterRead,
                                     const std::vector<std::int32_t>& stack);

}  // namespace exprtrace
