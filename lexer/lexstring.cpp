#include "lexer/lexstring.h"

#include <algorithm>

namespace lexer {

// The new block is filled before the old one goes, so that a text may be
// appended from the lexeme's own characters.
void lexString::append(const char* text, std::size_t n) {
    if (length + n <= capacity) {
        char* buf = heap != nullptr ? heap : local;
        std::memmove(buf + length, text, n);
        length += n;
        return;
    }
    const std::size_t newCapacity = std::max(length + n, 2 * capacity);
    char* grown = new char[newCapacity];
    std::memcpy(grown, data(), length);
    std::memcpy(grown + length, text, n);
    delete[] heap;
    heap = grown;
    capacity = newCapacity;
    length += n;
}

void lexString::copyLong(const lexString& other) {
    append(other.data(), other.length);
}

void lexString::assignLong(const lexString& other) {
    clear();
    append(other.data(), other.length);
}

void lexString::release() noexcept {
    delete[] heap;
    heap = nullptr;
    capacity = localCapacity;
}

}  // namespace lexer
