/*
 * Builds the lines that explain a malformed text from the figures of a finished trace. The place
 * is the byte where the walk stopped; a window of the text around it is spelt out with a caret
 * beneath, followed by what was found, what was expected and why it is wrong.
 */
#include "exprtrace/verdict.h"

#include "exprtrace/explain.h"
#include "exprtrace/output.h"

#include "lexer/terminal.h"

#include <algorithm>

namespace exprtrace {

namespace {

// Taken on each side: for byte 100 of 200 the window runs from 70 up to 130, with dots at both
// ends.
constexpr std::int32_t windowBytes = 30;

}  // namespace

std::vector<std::string> caret(std::string_view text, std::int32_t at) {
    const auto length = static_cast<std::int32_t>(text.size());
    const std::int32_t from = std::max(0, at - windowBytes);
    const std::int32_t to = std::min(length, at + windowBytes);
    std::string shownBytes = from > 0 ? "..." : "";
    std::size_t column = shownBytes.size();
    for (std::int32_t i = from; i < to; ++i) {
        // The column is measured in the spelt text, dots included, because one byte may be shown
        // as several characters.
        if (i == at)
            column = shownBytes.size();
        shownBytes += shownByte(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
    }
    // At the end of the text the loop never meets the byte, so the caret goes just behind the last
    // one shown.
    if (at >= to)
        column = shownBytes.size();
    return {"  " + shownBytes + (to < length ? "..." : ""), "  " + std::string(column, ' ') + "^"};
}

namespace {

// The lexeme found, as a sentence names it: its kind and its bytes.
std::string foundName(const lexemeInfo& l, std::string_view text) {
    const std::string bytes = "\"" + shownText(bytesOf(l, text)) + "\"";
    if (isEnd(l))
        return "end of text";
    // A negative number is no terminal, so it is dealt with before the lookups below.
    if (l.term < 0)
        return "rejected byte " + bytes;
    return lexer::isWord(l.term) ? bytes : termLongName(l.term) + " " + bytes;
}

}  // namespace

std::vector<std::string> explanation(std::string_view text, const summary& figures) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::vector<std::string> lines{"malformed: all three checks stop at byte " +
                                   number(figures.walkStop) +
                                   (figures.walkStop == length ? ", the end of the text" : "")};
    const std::vector<std::string> window = caret(text, figures.walkStop);
    lines.insert(lines.end(), window.begin(), window.end());
    lines.push_back("found:    " + foundName(figures.foundLexeme, text));
    lines.push_back("expected: " + listed(figures.expected));
    lines.push_back("reason:   " + figures.reason);
    lines.push_back("why:      " + figures.why);
    return lines;
}

}  // namespace exprtrace
