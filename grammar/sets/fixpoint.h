// The rounds of a fixpoint, bounded. Each round that grows adds at least
// one member to sets whose sizes are known before the first (a terminal to
// a FIRST set, a production to a chain), so more rounds than members
// cannot grow; a fixpoint that still grows past them is a fault, which
// ends the loop, and shows as a wrong answer at once, rather than as time
// that never ends. Works in constant expressions.
#pragma once

#include <cstddef>

namespace grammar {

// round() grows the sets once and says whether anything grew; members is
// how many the sets can hold in all.
template <class roundT> constexpr void untilStill(std::size_t members, roundT round) {
    for (std::size_t n = 0; n <= members && round(); ++n) {
    }
}

}  // namespace grammar
