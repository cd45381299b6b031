// Why each fact of the sets and tables holds, as chains of productions a
// learner can follow, and as sentences. A nullable nonterminal is so by one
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

#include "grammar/lr/lr0.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/sets/sets.h"

#include <cstdint>
#include <string>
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

// The sentences a learner reads.
std::string nullableWhy(const grammar& g, const reasons& r, symbol n);
std::string firstWhy(const grammar& g, const reasons& r, symbol n, symbol t);
std::string followWhy(const grammar& g, const reasons& r, symbol n, symbol t);
// Why production p stands in the LL(1) cell [n, t].
std::string ll1Why(const grammar& g, const grammarSets& s, const reasons& r, std::size_t p,
                   symbol t);
// Why an action stands in the SLR(1) cell of state k on t, or the goto of
// state k on a nonterminal.
std::string actionWhy(const grammar& g, const itemIndex& index, const lr0Collection& states,
                      const reasons& r, std::size_t k, symbol t, const action& a);
std::string gotoWhy(const grammar& g, const itemIndex& index, const lr0Collection& states,
                    std::size_t k, symbol n, std::int32_t to);

}  // namespace grammar
