// The texts the tests work with: long ones made of one piece over and over,
// and what each program prints for a result.
#pragma once

#include "callcheck/printout.h"
#include "shiftcheck/printout.h"
#include "tablecheck/printout.h"

#include <cstddef>
#include <cstdint>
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
    return tablecheck::printed(result, static_cast<std::int32_t>(steps));
}

inline std::string shiftOutput(int result, long moves) {
    return shiftcheck::printed(result, static_cast<std::int32_t>(moves));
}

inline std::string callOutput(int result, long lexemes, long cCnt) {
    return callcheck::printed(result, static_cast<std::int32_t>(lexemes),
                              static_cast<std::int32_t>(cCnt));
}

}  // namespace testing_support
