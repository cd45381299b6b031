// textReader: hands a NUL-terminated text to the automaton one character at
// a time, as a signed 8-bit value widened to int, and takes one value back so
// that the automaton can look one character past the end of a lexeme.
#pragma once

#include <cstdint>

namespace lexer {

// What read() answers at the terminating NUL.
inline constexpr std::int32_t endOfText = -1;

// What read() answers for a text byte 0xFF. As a signed 8-bit number that
// byte is -1 and would pass for the end; this value is negative like every
// other byte from 0x80 up, so the automaton still ends a lexeme on it, while
// its low eight bits are still 0xFF, so it stays that character when narrowed.
inline constexpr std::int32_t byteFF = -257;
static_assert(static_cast<std::uint8_t>(byteFF) == 0xFF && byteFF != endOfText);

class textReader {
  public:
    std::int32_t backChar = 0;
    std::int32_t pos = 0;  // negated while a value is pending
    const char* srcText;

    explicit textReader(const char* text) : srcText(text) {}

    std::int32_t read() {
        if (pos < 0) {
            pos = -pos;
            return backChar;
        }
        // Once the NUL has been handed out, stay on it: nothing beyond it is ours.
        if (pos > 0 && srcText[pos - 1] == '\0')
            return endOfText;
        const auto byte = static_cast<std::int8_t>(srcText[pos++]);
        if (byte == 0)
            return endOfText;
        return byte == -1 ? byteFF : byte;
    }
    void back(std::int32_t value) {
        if (pos <= 0)
            return;
        pos = -pos;
        backChar = value;
    }
};

}  // namespace lexer
