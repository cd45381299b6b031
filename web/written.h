// What the module's exports share: lines written in memory and handed to
// the page as one string it releases with free(), or nullptr where the
// memory for them could not be had.
#pragma once

#include "exprtrace/output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace web {

// A copy the caller releases with free(); nullptr without memory.
inline char* released(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// What write(out) writes, all of it or nothing.
template <class writing> char* writtenBy(const writing& write) {
    char* lines = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&lines, &size);
    if (memory == nullptr)
        return nullptr;
    bool complete = false;
    try {
        exprtrace::output out(memory);
        write(out);
        complete = !out.failed();
    } catch (const std::bad_alloc&) {
    }
    complete = std::fclose(memory) == 0 && complete;
    if (complete)
        return lines;
    std::free(lines);
    return nullptr;
}

}  // namespace web
