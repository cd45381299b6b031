// BitSet: a set of small non-negative integers in 32-bit words, the terminal
// sets that steer both parsers. Filled once, then only tested.
#pragma once

#include <cstdint>
#include <memory>

namespace lexer {

class BitSet {
  public:
    std::int32_t wordCnt;
    std::unique_ptr<std::uint32_t[]> bitWords;

    // Room for the members 0 .. 32 * ((n >> 5) + 1) - 1; a negative n gives
    // one word.
    explicit BitSet(std::int32_t n);

    // Negative members and members beyond the room are never in the set.
    bool get(std::int32_t i) const { return fits(i) && (bitWords[i >> 5] & (1U << (i & 31))) != 0; }
    // Negative members and members beyond the room are ignored.
    void set(std::int32_t i) {
        if (fits(i))
            bitWords[i >> 5] |= 1U << (i & 31);
    }

  private:
    bool fits(std::int32_t i) const { return i >= 0 && (i >> 5) < wordCnt; }
};

}  // namespace lexer
