// columns: fields padded to a width, for the columns of a text form (the
// tracer's sections and the lab's tables).
#pragma once

#include <cstddef>
#include <string>

namespace exprtrace {

// Padded on the right: the field stands at the left of its column.
inline std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// Padded on the right, and a blank after it however long it is: a column
// whose field can be longer than it keeps its gap to the next.
inline std::string column(std::string s, std::size_t width) {
    s.append(s.size() < width ? width - s.size() : 1, ' ');
    return s;
}

// Padded on the left: the field stands at the right of its column.
inline std::string right(const std::string& s, std::size_t width) {
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace exprtrace
