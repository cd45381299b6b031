// output: where the tracer writes, line by line, as text or as JSON. A write
// that fails is remembered as a value, not thrown; after the first one the
// rest of the trace is dropped, so that a reader that has gone away costs
// nothing more.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace exprtrace {

class output {
  public:
    // Without a stream, every line is dropped.
    explicit output(std::FILE* to) : out(to) {}

    bool failed() const { return error != 0; }
    int errorNumber() const { return error; }

    // Writes one line; the newline is added.
    void line(std::string_view text);

  private:
    std::FILE* out;
    int error = 0;
};

// A count or an index as both forms write it.
inline std::string number(std::int64_t n) {
    return std::to_string(n);
}

// text as a JSON string, quotes included. Bytes from 0x80 up stand for the
// characters U+0080 to U+00FF, so that any text gives valid JSON.
std::string jsonString(std::string_view text);

// A byte of the text as a reader sees it: itself when printable, else \xNN.
std::string shownByte(unsigned char byte);

// The text with bytes outside printable ASCII shown as \xNN, \t, \n or \r.
std::string shownText(std::string_view text);

}  // namespace exprtrace
