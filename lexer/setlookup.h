// setLookup: which of a parser's terminal sets hold a terminal, derived once
// from the sets themselves, as wordLookup is from the word list. Bit k of
// of(t) is set when set k holds t, so that a parser that keeps of() of its
// current terminal tests membership with one bit.
#pragma once

#include "lexer/bitset.h"
#include "lexer/terminal.h"

#include <array>
#include <cstdint>

namespace lexer {

class setLookup {
  public:
    setLookup() = default;
    // Set k is the one the k-th element of sets points to; at most 32.
    template <class pointers> explicit setLookup(const pointers& sets) {
        std::uint32_t bit = 1;
        for (const auto& set : sets) {
            add(*set, bit);
            bit <<= 1U;
        }
    }

    // Negative terminals, and terminals beyond a set's room, are in no set.
    std::uint32_t of(std::int32_t term) const {
        const auto t = static_cast<std::uint32_t>(term);
        return t < hits.size() ? hits[t] : 0U;
    }

  private:
    void add(const BitSet& set, std::uint32_t bit);

    // The room of a set built for the terminals: one word.
    std::array<std::uint32_t, 32> hits{};
};

static_assert(terminalCnt <= 32, "a set built for the terminals has one word of room");

}  // namespace lexer
