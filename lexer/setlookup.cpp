/*
 * Spreads a terminal set over hits by marking bit in each member's entry.
 */
#include "lexer/setlookup.h"

namespace lexer {

void setLookup::add(const BitSet& set, std::uint32_t bit) {
    for (std::size_t t = 0; t < hits.size(); ++t)
        if (set.get(static_cast<std::int32_t>(t)))
            hits[t] |= bit;
}

}  // namespace lexer
