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
    bool get(std::int32_t i) const { return fits(i) && (bitWords[word(i)] & bit(i)) != 0; }
    // Negative members and members beyond the room are ignored.
    void set(std::int32_t i) {
        if (fits(i))
            bitWords[word(i)] |= bit(i);
    }

  private:
    // Member i is bit i mod 32 of word i div 32; only asked of members >= 0.
    static std::size_t word(std::int32_t i) { return static_cast<std::uint32_t>(i) >> 5U; }
    static std::uint32_t bit(std::int32_t i) { return 1U << (static_cast<std::uint32_t>(i) & 31U); }
    bool fits(std::int32_t i) const {
        return i >= 0 && word(i) < static_cast<std::size_t>(wordCnt);
    }
};

}  // namespace lexer
