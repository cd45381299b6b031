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

// Padded on the left: the field stands at the right of its column.
inline std::string right(const std::string& s, std::size_t width) {
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace exprtrace
