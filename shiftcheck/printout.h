// What shiftcheck prints, in the manner of tablecheck: its complaint without
// an argument, and after a check a line feed, the verdict, a line feed and
// the number of moves, with nothing after it.
#pragma once

#include <cstdint>
#include <string>

namespace shiftcheck {

inline constexpr const char* complaint = "Not operand.";

constexpr const char* verdictLine(int result) {
    return result == 0 ? "\nAll right.\n" : "\nError.\n";
}

inline std::string printed(int result, std::int32_t moves) {
    return verdictLine(result) + std::to_string(moves);
}

}  // namespace shiftcheck
