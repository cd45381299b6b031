#include "bitset.h"

namespace lexer {

BitSet::BitSet(std::int32_t n)
    : wordCnt(n < 0 ? 1 : (n >> 5) + 1),
      bitWords(std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(wordCnt))) {}

bool BitSet::get(std::int32_t i) const {
    return fits(i) && (bitWords[i >> 5] & (1U << (i & 31))) != 0;
}

void BitSet::set(std::int32_t i) {
    if (fits(i))
        bitWords[i >> 5] |= 1U << (i & 31);
}

}  // namespace lexer
