// Automaton codes: what an arc leads to and what a lexeme comes out with.
// Zero or more is a state index; a negative value ends the lexeme and
// becomes its code.
#pragma once

#include <cstdint>

namespace lexer {

inline constexpr std::int32_t faEnd = -1;              // the text has ended
inline constexpr std::int32_t faReject = -2147483647;  // no arc, no final code
inline constexpr std::int32_t faPushBackTop = -2;      // push-back range, upper end
inline constexpr std::int32_t faPushBackBottom = -2147483646;

// Final codes in this range hand the character that ended the lexeme back to
// the reader, where it begins the next lexeme.
constexpr bool inPushBackRange(std::int32_t code) {
    return code <= faPushBackTop && code >= faPushBackBottom;
}

}  // namespace lexer
