// lexem: one lexeme as a value, its code and the characters read for it.
// The automaton makes it, the analyzer rewrites its code, the parsers keep
// the last one they read.
#pragma once

#include "lexer/lexstring.h"

#include <cstdint>
#include <string_view>

namespace lexer {

class lexem {
  public:
    std::int32_t code = 0;
    std::int32_t reserved = 0;  // carried along, read by nobody
    lexString lexText;

    lexem() = default;
    lexem(std::int32_t c, std::string_view text) : code(c), lexText(text) {}
    lexem(std::int32_t c, const lexString& text) : code(c), lexText(text) {}
    lexem(const lexem&) = default;
    lexem(lexem&&) noexcept = default;
    ~lexem() = default;

    // Copies code, reserved and text; a temporary's text is moved instead.
    lexem& operator=(const lexem&) = default;
    lexem& operator=(lexem&&) noexcept = default;
};

}  // namespace lexer
