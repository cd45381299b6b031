#include "exprtrace/lexemes.h"

#include "exprtrace/output.h"

#include "lexer/terminal.h"

namespace exprtrace {

bool isEnd(const lexemeInfo& l) {
    return l.term == lexer::termEnd && l.code == lexer::termEnd;
}

std::string_view bytesOf(const lexemeInfo& l, std::string_view text) {
    const auto from = static_cast<std::size_t>(l.from);
    if (from >= text.size() || l.to <= l.from)
        return {};
    return text.substr(from, static_cast<std::size_t>(l.to - l.from));
}

// Angle brackets, which no lexeme holds, keep the end apart from an
// identifier that reads "end".
std::string shownLexeme(const lexemeInfo& l, std::string_view text, std::size_t width) {
    return isEnd(l) ? "<end>" : cut(shownText(bytesOf(l, text)), width);
}

}  // namespace exprtrace
