// The text a fuzz input stands for: its bytes up to the first NUL, as a
// command line would cut them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

inline std::string fuzzText(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    const auto* chars = reinterpret_cast<const char*>(data);
    return {chars, strnlen(chars, size)};
}
