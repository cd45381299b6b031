// lexemeInfo: a lexeme as the trace names it, with the bytes of the text it
// stands for, and how a line of the trace shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exprtrace {

// Its place among those handed out (0 for one the analyzer dropped), its
// codes, its text and its bytes [from, to): the characters read for it, the
// one byte rejected, or none at the end of the text.
struct lexemeInfo {
    std::int32_t index = 0;
    std::int32_t code = 0;  // the analyzer's
    std::int32_t term = 0;  // the terminal code the word list makes of it
    std::string text;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// The end of the text, which has no bytes: never the identifier "end".
bool isEnd(const lexemeInfo& l);

// The bytes of text the lexeme stands for.
std::string_view bytesOf(const lexemeInfo& l, std::string_view text);

// How a table shows the lexeme, in at most width columns: its bytes as
// shownText spells them, or <end>.
std::string shownLexeme(const lexemeInfo& l, std::string_view text, std::size_t width);

}  // namespace exprtrace
