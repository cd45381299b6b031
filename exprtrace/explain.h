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
// The members of choice set k as the picture writes them: {ident number (}.
std::string choiceLabel(std::uint32_t k);
std::vector<std::int32_t> choiceList(std::uint32_t k);
// choice, call, jump, accept, accept-return or return: as the picture draws it.
std::string kindOf(std::uint32_t state);

// The terminals for which the walk, going on from state with stack (top
// last), reaches a state that reads that terminal or ends with the text:
// what it would have accepted there. afterRead: state has read already and
// goes on from its other flags.
std::vector<std::int32_t> acceptable(std::uint32_t state, bool afterRead,
                                     const std::vector<std::int32_t>& stack);

}  // namespace exprtrace
