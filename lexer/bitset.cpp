/*
 * Allocates a bit set's words zeroed, so it starts empty.
 */
#include "lexer/bitset.h"

namespace lexer {

BitSet::BitSet(std::int32_t n)
    : wordCnt(n < 0 ? 1 : (n >> 5) + 1),
      bitWords(std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(wordCnt))) {}

}  // namespace lexer
