#include "exprtrace/output.h"

#include <array>
#include <cerrno>
#include <charconv>

namespace exprtrace {

void output::line(std::string_view text) {
    if (error != 0 || out == nullptr)
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fputc('\n', out) == EOF)
        error = errno != 0 ? errno : EIO;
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

// A quote, a backslash and every control character are escaped, DEL and the
// bytes from 0x80 up too, so that a line is plain ASCII whatever the text.
void appendJson(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte >= 0x7F)
            out += hex(byte, "\\u00");
        else
            out += c;
    }
    out += '"';
}

std::string jsonString(std::string_view text) {
    std::string out;
    appendJson(out, text);
    return out;
}

std::string jsonNumbers(const std::vector<std::int32_t>& items) {
    std::string out;
    for (const std::int32_t i : items)
        out += (out.empty() ? "" : ", ") + number(i);
    return "[" + out + "]";
}

jsonEvent::jsonEvent(std::string_view kind) : line("{" + jsonString(kind) + ": {"), closing("}}") {}

// Keys are the tracer's own words, which need no escapes.
jsonEvent& jsonEvent::key(std::string_view k) {
    if (!first)
        line += ", ";
    line += '"';
    line += k;
    line += "\": ";
    first = false;
    return *this;
}

jsonEvent& jsonEvent::number(std::string_view k, std::int64_t n) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    key(k).line.append(digits, end);
    return *this;
}

jsonEvent& jsonEvent::text(std::string_view k, std::string_view bytes) {
    appendJson(key(k).line, bytes);
    return *this;
}

jsonEvent& jsonEvent::flag(std::string_view k, bool b) {
    key(k).line += b ? "true" : "false";
    return *this;
}

jsonEvent& jsonEvent::null(std::string_view k) {
    key(k).line += "null";
    return *this;
}

jsonEvent& jsonEvent::json(std::string_view k, std::string_view value) {
    key(k).line += value;
    return *this;
}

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

std::string cut(std::string shown, std::size_t width) {
    constexpr std::string_view ellipsis = "...";
    if (shown.size() > width && width > ellipsis.size())
        shown.replace(width - ellipsis.size(), std::string::npos, ellipsis);
    return shown;
}

}  // namespace exprtrace
