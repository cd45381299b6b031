// The texts the tests work with: long ones made of one piece over and over,
// and what each program prints for a result.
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

inline std::string tableOutput(int result, long steps) {
    return (result == 0 ? "\nAll right.\n" : "\nError.\n") + std::to_string(steps);
}

inline std::string callOutput(int result, long lexemes, long cCnt) {
    return "\n" + std::to_string(result) + " " + std::to_string(lexemes) + " " +
           std::to_string(cCnt);
}

}  // namespace testing_support
