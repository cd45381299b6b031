// What callcheck prints: without an argument a line feed and 0 0 0, and
// after a check a line feed, the result, the lexemes read and cCnt, with
// nothing after them. The program writes it, and the tracer says it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace callcheck {

inline constexpr const char* complaint = "\n0 0 0";
inline constexpr const char* resultFormat = "\n%d %d %d";

inline std::string printed(int result, std::int32_t lexemes, std::int32_t count) {
    char line[48];
    const int n = std::snprintf(line, sizeof line, resultFormat, result, lexemes, count);
    return {line, static_cast<std::size_t>(n)};
}

}  // namespace callcheck
