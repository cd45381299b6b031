// lexString: the characters of a lexeme, owned by it. A text of up to 16
// characters (every lexeme of the expression language but a long
// identifier, number or run of blanks) lives in the object itself, so that
// handing a lexeme on costs a few moves instead of a trip through the
// general string code; a longer one lives on the heap. Copies never share
// their characters. The text is its length and its characters: there is no
// terminator to keep up.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace lexer {

class lexString {
  public:
    lexString() = default;
    explicit lexString(std::string_view text) : lexString() { append(text.data(), text.size()); }
    lexString(const lexString& other) {
        if (other.heap == nullptr)
            takeLocal(other);
        else
            copyLong(other);
    }
    lexString(lexString&& other) noexcept {
        if (other.heap == nullptr)
            takeLocal(other);
        else
            take(other);
    }
    lexString& operator=(const lexString& other) {
        if (this != &other && other.heap == nullptr && heap == nullptr)
            takeLocal(other);
        else if (this != &other)
            assignLong(other);
        return *this;
    }
    lexString& operator=(lexString&& other) noexcept {
        if (this == &other)
            return *this;
        if (heap != nullptr)
            release();
        if (other.heap == nullptr)
            takeLocal(other);
        else
            take(other);
        return *this;
    }
    ~lexString() {
        if (heap != nullptr)
            release();
    }

    std::size_t size() const { return length; }
    bool empty() const { return length == 0; }
    const char* data() const { return heap != nullptr ? heap : local; }
    char operator[](std::size_t i) const { return data()[i]; }
    const char* begin() const { return data(); }
    const char* end() const { return data() + length; }
    operator std::string_view() const { return {data(), length}; }  // NOLINT: read as a text
    operator std::string() const { return {data(), length}; }       // NOLINT: read as a text

    void clear() { length = 0; }
    void push_back(char c) {
        if (heap == nullptr && length < localCapacity)
            local[length++] = c;
        else
            append(&c, 1);
    }
    void append(const char* text, std::size_t n);
    lexString& operator+=(std::string_view text) {
        append(text.data(), text.size());
        return *this;
    }

    friend bool operator==(const lexString& a, std::string_view b) {
        return std::string_view(a) == b;
    }
    friend bool operator==(const lexString& a, const lexString& b) {
        return std::string_view(a) == std::string_view(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const lexString& s) {
        return out << std::string_view(s);
    }

  private:
    static constexpr std::size_t localCapacity = 16;
    std::size_t length = 0;
    char* heap = nullptr;  // the characters when they do not fit in local
    std::size_t capacity = localCapacity;
    char local[localCapacity]{};

    // A short text is copied whole, unused bytes and all: a fixed-size copy
    // is a couple of moves, a measured one a call. Moving one copies it too,
    // and leaves the source as it was.
    void takeLocal(const lexString& other) {
        std::memcpy(local, other.local, sizeof local);
        length = other.length;
    }
    // A long text changes owner; the source is left empty.
    void take(lexString& other) noexcept {
        length = other.length;
        heap = other.heap;
        capacity = other.capacity;
        other.heap = nullptr;
        other.length = 0;
        other.capacity = localCapacity;
    }
    void copyLong(const lexString& other);
    void assignLong(const lexString& other);
    void release() noexcept;
};

}  // namespace lexer
