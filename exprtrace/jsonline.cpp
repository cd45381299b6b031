/*
 * Builds one JSON value in a string, with a stack of the closing characters still owed. Whatever
 * starts an item goes through beginValue first, which settles the comma from two flags and, given
 * a writer, hands on what has piled up. Inside an object a key must come before its value; done
 * comes last and closes what is open.
 */
#include "exprtrace/jsonline.h"

#include <array>
#include <charconv>

namespace exprtrace {

namespace {

void appendString(std::string& out, std::string_view bytes) {
    constexpr std::array<char, 17> digits{"0123456789abcdef"};
    out += '"';
    for (const char c : bytes) {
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
            out += {'\\', 'u', '0', '0', digits[byte >> 4U], digits[byte & 15U]};
        else
            out += c;
    }
    out += '"';
}

}  // namespace

// Items after the first of an object or array stand after ", "; the value
// of a key right after it.
void jsonLine::beginValue() {
    // Between two items the pieces before are whole.
    constexpr std::size_t piece = std::size_t{1} << 16U;
    // The flags, not the text, remember whether a comma is due, so clearing here loses none. One
    // long string can still take the text past 65536 bytes.
    if (write && text.size() >= piece) {
        write(text);
        text.clear();
    }
    if (!afterKey && !first)
        text += ", ";
    afterKey = false;
    first = false;
}

jsonLine& jsonLine::open(char opening, char closing) {
    beginValue();
    text += opening;
    closers.push_back(closing);
    first = true;
    return *this;
}

jsonLine& jsonLine::object() {
    return open('{', '}');
}

jsonLine& jsonLine::array() {
    return open('[', ']');
}

jsonLine& jsonLine::close() {
    text += closers.back();
    closers.pop_back();
    // What was closed is itself an item of its parent, even when empty, so the next one there
    // needs a comma: [[], 1].
    first = false;
    return *this;
}

jsonLine& jsonLine::key(std::string_view k) {
    beginValue();
    appendString(text, k);
    text += ": ";
    afterKey = true;
    return *this;
}

jsonLine& jsonLine::value(std::int64_t n) {
    beginValue();
    // The lowest 64-bit value is the longest, at 20 characters, so the conversion fits and ec
    // needs no test.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    text.append(digits, end);
    return *this;
}

jsonLine& jsonLine::value(std::string_view bytes) {
    beginValue();
    appendString(text, bytes);
    return *this;
}

jsonLine& jsonLine::value(bool b) {
    beginValue();
    text += b ? "true" : "false";
    return *this;
}

jsonLine& jsonLine::null() {
    beginValue();
    text += "null";
    return *this;
}

jsonLine& jsonLine::value(const std::vector<std::int32_t>& items) {
    array();
    for (const std::int32_t i : items)
        value(static_cast<std::int64_t>(i));
    return close();
}

jsonLine& jsonLine::value(const std::vector<std::string>& items) {
    array();
    for (const std::string& i : items)
        value(i);
    return close();
}

std::string jsonLine::done() {
    while (!closers.empty())
        close();
    if (write) {
        write(text);
        text.clear();
    }
    return std::move(text);
}

std::string jsonString(std::string_view bytes) {
    std::string out;
    appendString(out, bytes);
    return out;
}

}  // namespace exprtrace
