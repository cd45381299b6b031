// The canonical collection of LR(1) item sets, and the LALR(1) lookaheads
// of the LR(0) states made from it: an LR(1) state holds each of its items
// with the terminals that may follow it; merging the LR(1) states that have
// the same items (their core) gives the LR(0) states, with the union of
// their lookaheads. States are found breadth first, each symbol in turn,
// the terminals first, as the LR(0) collection's are.
#pragma once

#include "grammar/lr0.h"
#include "grammar/sets.h"
#include "grammar/tables.h"

#include <cstdint>
#include <vector>

namespace grammar {

struct lr1State {
    seq<item> items;                 // the closure, ascending
    std::vector<termSet> lookahead;  // one a item
    std::size_t core = 0;            // the LR(0) state with the same items
};

struct lr1Collection {
    std::vector<lr1State> states;
    std::vector<std::int32_t> next;  // next[k * symbols + x], -1 nowhere
    std::size_t symbols = 0;
    bool complete = true;  // false: more states than the limit

    std::int32_t go(std::size_t k, symbol x) const {
        return next[k * symbols + static_cast<std::size_t>(x)];
    }
};

// Cut at limit states; the LR(0) collection must be complete.
lr1Collection lr1Of(const grammar& g, const grammarSets& sets, const lr0Collection& lr0,
                    std::size_t limit);

parseTable lr1TableOf(const grammar& g, const lr1Collection& c);

// The LALR(1) table: the LR(0) states, each complete item reducing on the
// lookaheads its LR(1) states give it.
parseTable lalrTableOf(const grammar& g, const lr0Collection& lr0, const lr1Collection& lr1);

}  // namespace grammar
