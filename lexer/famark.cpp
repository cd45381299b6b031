#include "lexer/famark.h"

#include <utility>

namespace lexer {

namespace {
// Characters order as signed bytes whatever the platform's char is.
constexpr std::int8_t sc(char c) {
    return static_cast<std::int8_t>(c);
}
}  // namespace

faMark::faMark(std::string text)
    : chars(std::move(text)), last(static_cast<std::int32_t>(chars.size()) - 1) {
    if (chars.empty())
        return;
    std::int32_t placed = 1;
    for (std::size_t i = 1; i < chars.size(); ++i)
        placeSorted(chars[i], placed);
    last = placed - 1;
}

// Insertion step: c is the next character of the text, chars[0..placed-1] the
// sorted ones so far. The slot c came from is at or beyond placed, so
// shifting up never overwrites a character not yet looked at.
void faMark::placeSorted(char c, std::int32_t& placed) {
    std::int32_t j = placed - 1;
    while (j >= 0 && sc(chars[j]) > sc(c))
        --j;
    if (j >= 0 && chars[j] == c)
        return;
    for (std::int32_t k = placed; k > j + 1; --k)
        chars[k] = chars[k - 1];
    chars[j + 1] = c;
    ++placed;
}

bool faMark::charInMark(char c) const {
    std::int32_t low = 0;
    std::int32_t high = last;
    while (low <= high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (chars[middle] == c)
            return true;
        if (sc(chars[middle]) > sc(c))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return false;
}

}  // namespace lexer
