// faState: one state of the automaton, a fixed number of arc slots. An arc
// carries a character class (class arc) or none (default arc) and leads to a
// state index or to a final code.
#pragma once

#include "lexer/famark.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

namespace lexer {

class faState {
  public:
    std::unique_ptr<std::int32_t[]> targets;
    std::unique_ptr<std::unique_ptr<faMark>[]> marks;  // null: a default arc
    std::int32_t capacity;
    std::int32_t arcCnt = 0;  // arcs are slots 0..arcCnt-1, in the order added

    explicit faState(std::int32_t slots);

    // An arc beyond the capacity is dropped. Empty chars make a default arc.
    void setArc(std::int32_t target, std::string chars);
    // The first class arc holding c, else the last default arc, else reject.
    std::int32_t getState(char c) const { return lookup[static_cast<unsigned char>(c)]; }
    // The first negative target in arc order, else reject.
    std::int32_t getFinalState() const;

  private:
    // What getState answers for each of the 256 characters, derived from the
    // arcs and kept in step by setArc, so that a lookup costs one load
    // instead of a scan of the arcs with a search of each class.
    std::array<std::int32_t, 256> lookup;
    std::bitset<256> byClass;  // characters a class arc has already claimed

    void claim(const faMark& mark, std::int32_t target);
    void fillDefault(std::int32_t target);
};

}  // namespace lexer
