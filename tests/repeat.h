// repeat: a test text made of one piece over and over, as the long and deep
// texts are.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

inline std::string repeat(const std::string& s, long n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace testing_support
