/*
 * Writes lines to a C stream and spells bytes, counts and table cells for them. The first failed
 * write leaves its number in error, which turns later calls of part and line into no-ops, or is
 * thrown at once where the caller chose to stop.
 */
#include "exprtrace/output.h"

#include <array>
#include <cerrno>

namespace exprtrace {

void output::part(std::string_view text) {
    if (error != 0 || out == nullptr)
        return;
    // A short write need not set errno, so a stale value is cleared first and EIO stands in when
    // none is given.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size())
        error = errno != 0 ? errno : EIO;
    if (error != 0 && then == onFailure::stop)
        throw writeStopped{error};
}

void output::line(std::string_view text) {
    part(text);
    // When part has just failed without throwing, its error must stay the first one, and no
    // newline may follow the broken piece.
    if (error != 0 || out == nullptr)
        return;
    if (std::fputc('\n', out) == EOF)
        error = errno != 0 ? errno : EIO;
    if (error != 0 && then == onFailure::stop)
        throw writeStopped{error};
}

std::string counted(std::int64_t n, std::string_view what) {
    return number(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

namespace {

std::string hex(unsigned char byte, const char* prefix) {
    constexpr std::array<char, 17> digits{"0123456789abcdef"};
    return prefix + std::string{digits[byte >> 4U], digits[byte & 15U]};
}

}  // namespace

std::string shownByte(unsigned char byte) {
    switch (byte) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte))
                                           : hex(byte, "\\x");
    }
}

std::string hexByte(unsigned char byte) {
    return hex(byte, "\\x");
}

std::string shownText(std::string_view text) {
    std::string out;
    for (const char c : text)
        out += shownByte(static_cast<unsigned char>(c));
    return out;
}

// The dots count towards the width: ten characters cut to 8 keep five and "...". A width of 3 or
// less leaves the text whole.
std::string cut(std::string shown, std::size_t width) {
    constexpr std::string_view ellipsis = "...";
    if (shown.size() > width && width > ellipsis.size())
        shown.replace(width - ellipsis.size(), std::string::npos, ellipsis);
    return shown;
}

}  // namespace exprtrace
