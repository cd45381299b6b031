// output: where the tracer writes, line by line, and how it spells what it
// writes. A write that fails is remembered as a value, not thrown; after the
// first one the rest of the trace is dropped, so that a reader that has gone
// away costs nothing more. Where the rest of the work is worth nothing
// without its lines, the first failed write can stop it instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace exprtrace {

// What stops the work at the first failed write: its errno.
struct writeStopped {
    int error;
};

class output {
  public:
    enum class onFailure : std::uint8_t { drop, stop };

    // Without a stream, every line is dropped.
    explicit output(std::FILE* to, onFailure then = onFailure::drop) : out(to), then(then) {}

    bool failed() const { return error != 0; }
    int errorNumber() const { return error; }

    // Writes one line; the newline is added.
    void line(std::string_view text);
    // Writes a piece of a line, which a line() ends.
    void part(std::string_view text);

  private:
    std::FILE* out;
    onFailure then;
    int error = 0;
};

// A count or an index as both forms write it.
inline std::string number(std::int64_t n) {
    return std::to_string(n);
}

// n and what it counts, in the singular for one: "1 step", "2 steps".
std::string counted(std::int64_t n, std::string_view what);

// A byte of the text as a reader sees it: itself when printable ASCII, else
// \t, \n, \r or \xNN.
std::string shownByte(unsigned char byte);

// A byte as \xNN, whatever it is.
std::string hexByte(unsigned char byte);

// The text with each byte as shownByte shows it.
std::string shownText(std::string_view text);

// shown cut to width columns, its end replaced by "..." where it is longer,
// so that a column of a table never runs into the next.
std::string cut(std::string shown, std::size_t width);

}  // namespace exprtrace
