// Why each fact of the sets holds, as chains of productions a learner can
// follow (the reports put them in words). A nullable nonterminal is so by one
// production whose right side vanishes; a terminal is in FIRST(N) by a
// chain of places, each production's symbols before its place nullable, the
// symbol there the next production's left side, the terminal itself at the
// last; it is in FOLLOW(N) by a chain of places, N at the first, each next
// one holding the previous production's left side with all after the
// previous place nullable, and at the last the terminal beginning what
// follows (or that place the start's, in production 0, and the terminal the
// end). Each chain is the one the sets' own rounds decided, a round's facts
// built only on the rounds before, so that none leans on itself and each
// is a shortest.
#pragma once

#include "grammar/notation/grammar.h"
#include "grammar/sets/sets.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace grammar {

using place = std::pair<std::int32_t, std::int32_t>;  // a production, a position in it
using chain = std::vector<place>;

struct reasons {
    std::vector<std::int32_t> nullableBy;    // per symbol: the production, -1 none
    std::vector<std::vector<chain>> first;   // per symbol, per terminal; empty: not a member
    std::vector<std::vector<chain>> follow;  // per symbol, per terminal; empty: not a member
};

// The reasons the sets' rounds decide, recorded as they decide them.
reasons reasonsOf(const grammar& g);

}  // namespace grammar
