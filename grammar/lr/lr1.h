// Lookaheads: the terminals that may follow an item, by which LALR(1) and
// canonical LR(1) decide where a complete item reduces. An LR(1) item is a
// production, a dot and one lookahead terminal: an item exists only with a
// lookahead, and one without carries no action, neither a shift nor a
// reduction.
//
// A state's kernel items have the lookaheads the gotos into it carry; the
// productions an item's nonterminal brings in have FIRST of what follows
// it in the item and, where that can vanish, the item's own lookaheads,
// but only where the item has any. Canonical LR(1) states are found
// breadth first, each symbol in turn, as the LR(0) collection's are.
// LALR(1) gives each LR(0) state the union of the lookaheads of the LR(1)
// states with its items, worked out without them: the lookaheads a goto
// carries into the next state's kernel, to a fixpoint.
#pragma once

#include "grammar/lr/lr0.h"
#include "grammar/lr/tables.h"
#include "grammar/sets/sets.h"

#include <cstdint>
#include <vector>

namespace grammar {

// The lookaheads of a state's items from those of its kernel.
class lookaheads {
  public:
    lookaheads(const grammar& g, const grammarSets& sets);
    // Per item of the state, in the order of its items.
    std::vector<termSet> of(const lr0State& s, const std::vector<termSet>& kernel) const;

  private:
    const grammar& g;
    itemIndex at;
    std::vector<termSet> first;  // per item: FIRST of what follows the symbol after its dot
    std::vector<bool> passes;    // per item: whether that can vanish
};

// An LR(1) state: the items of an LR(0) state that have lookaheads. Two
// LR(1) states with the same items and lookaheads are one, and the core is
// the LR(0) state it was first found as; where every nonterminal derives a
// text, it has each of the core's items.
struct lr1State {
    std::size_t core = 0;         // the LR(0) state whose items it has
    std::vector<termSet> kernel;  // per kernel item of the core; empty: not there
};

struct lr1Collection {
    std::vector<lr1State> states;
    std::vector<std::int32_t> next;  // next[k * symbols + x], -1 nowhere
    std::size_t symbols = 0;
    bool complete = true;  // false: more states than the limit, and none kept

    std::int32_t go(std::size_t k, symbol x) const {
        return next[k * symbols + static_cast<std::size_t>(x)];
    }
};

// Gives up past limit states, keeping none; the LR(0) collection must be
// complete.
lr1Collection lr1Of(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                    std::size_t limit);

parseTable lr1TableOf(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                      const lr1Collection& c);

// The LALR(1) lookaheads of every LR(0) state's kernel items.
std::vector<std::vector<termSet>> lalrKernelsOf(const grammar& g, const lookaheads& la,
                                                const lr0Collection& lr0);

parseTable lalrTableOf(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                       const std::vector<std::vector<termSet>>& kernels);

// A state's items with the terminals each may be followed by, its kernel
// first, as the tables and pictures show them: an LALR(1) state's are its
// LR(0) state's items; an LR(1) state's those of its core that have
// lookaheads.
struct itemAhead {
    item at;
    termSet ahead;
};
// An LR(0) state's items with their LALR(1) lookaheads (one a position).
std::vector<itemAhead> lalrItemsOf(const lr0State& s, const std::vector<termSet>& ahead);
std::vector<itemAhead> lr1ItemsOf(const lookaheads& la, const lr0Collection& lr0,
                                  const lr1Collection& c, std::size_t k);

}  // namespace grammar
