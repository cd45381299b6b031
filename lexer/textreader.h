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
    bool ended = false;  // the NUL has been handed out: nothing beyond it is ours

    explicit textReader(const char* text) : srcText(text) {}

    std::int32_t read() {
        if (pos < 0) {
            pos = -pos;
            return backChar;
        }
        if (ended)
            return endOfText;
        const auto byte = static_cast<std::int8_t>(srcText[pos++]);
        if (byte > 0)
            return byte;
        ended = byte == 0;
        return ended ? endOfText : byte == -1 ? byteFF : byte;
    }
    // The byte of the text the next read hands out (past the end: beyond it).
    std::int32_t at() const { return pos < 0 ? -pos - 1 : pos; }
    void back(std::int32_t value) {
        if (pos <= 0)
            return;
        pos = -pos;
        backChar = value;
    }

    // How many characters from here on stays(c) holds for, without reading
    // them: 0 while a value is pending or after the end, and a run ends at
    // the end and at a byte from 0x80 up, where reading one character at a
    // time would end a lexeme.
    template <class keep> std::int32_t runLength(keep stays) const {
        if (pos <= 0 || ended)
            return 0;
        const char* p = srcText + pos;
        while (static_cast<std::int8_t>(*p) > 0 && stays(*p))
            ++p;
        return static_cast<std::int32_t>(p - (srcText + pos));
    }
    // Reads the next n characters, which runLength has vouched for, and
    // answers where they stand.
    const char* readRun(std::int32_t n) {
        const char* run = srcText + pos;
        pos += n;
        return run;
    }
};

}  // namespace lexer
