// faMark: the character class of one arc, kept sorted as signed 8-bit values
// without repeats, so that membership is a binary search.
#pragma once

#include <cstdint>
#include <string>

namespace lexer {

class faMark {
  public:
    std::string chars;  // positions 0..last are the class, ascending
    std::int32_t last;

    explicit faMark(std::string text);

    bool charInMark(char c) const;

  private:
    void placeSorted(char c, std::int32_t& placed);
};

}  // namespace lexer
