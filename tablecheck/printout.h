// What tablecheck prints: its complaint without an argument, and after a
// check a line feed, the verdict, a line feed and the step count, with
// nothing after it. The program writes it, and the tracer says it.
#pragma once

#include <cstdint>
#include <string>

namespace tablecheck {

inline constexpr const char* complaint = "Not operand.";

constexpr const char* verdictLine(int result) {
    return result == 0 ? "\nAll right.\n" : "\nError.\n";
}

inline std::string printed(int result, std::int32_t steps) {
    return verdictLine(result) + std::to_string(steps);
}

}  // namespace tablecheck
