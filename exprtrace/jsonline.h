// jsonLine: one JSON value written as it is built, objects and arrays
// nested, for a line of JSON Lines, as the tracer, the lab and the page's
// module write them. A string is written as its bytes, a byte standing for
// the code point of its value (U+0000 to U+00FF) and escaped unless it is
// printable ASCII: any text gives a valid line of plain ASCII, and encoding
// the string as Latin-1 gives the bytes back. A blank follows every "," and
// ":", as readers of the trace have always had it.
//
// Why not a library's values: the machine's JSON library takes every string
// for UTF-8 and refuses the bytes of a text that is none, and its values
// allocate while they are destroyed, so that an allocation refused half way
// through a trace ends the page's module instead of reaching the entry
// point that answers "no trace". This writer allocates only the line it
// writes, and the closers of what is open, as deep as a tree nests; given
// where to write, it hands the line on a piece at a time, so that a line of
// hundreds of megabytes is never whole in memory. The tests read every
// line back with that library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exprtrace {

class jsonLine {
  public:
    using writer = std::function<void(std::string_view piece)>;
    jsonLine() = default;
    // The line handed to write in pieces as it grows, done() answering
    // nothing.
    explicit jsonLine(writer write) : write(std::move(write)) {}

    // A value opens at the top, after a key, or as an item of an array.
    jsonLine& object();
    jsonLine& array();
    // Ends the innermost object or array.
    jsonLine& close();
    jsonLine& key(std::string_view k);

    jsonLine& value(std::int64_t n);
    jsonLine& value(int n) { return value(static_cast<std::int64_t>(n)); }
    jsonLine& value(std::uint32_t n) { return value(static_cast<std::int64_t>(n)); }
    jsonLine& value(std::size_t n) { return value(static_cast<std::int64_t>(n)); }
    jsonLine& value(std::string_view bytes);
    jsonLine& value(const char* text) { return value(std::string_view(text)); }
    jsonLine& value(const std::string& bytes) { return value(std::string_view(bytes)); }
    jsonLine& value(bool b);
    jsonLine& null();
    template <class T> jsonLine& value(const std::optional<T>& v) { return v ? value(*v) : null(); }
    // An array of numbers, or of texts.
    jsonLine& value(const std::vector<std::int32_t>& items);
    jsonLine& value(const std::vector<std::string>& items);

    template <class T> jsonLine& member(std::string_view k, const T& v) { return key(k).value(v); }

    // The line, whatever is still open closed.
    std::string done();

  private:
    writer write;
    std::string text;
    std::string closers;  // of the objects and arrays open, the innermost last
    bool first = true;    // no item yet in the innermost object or array
    bool afterKey = false;

    void beginValue();
    jsonLine& open(char opening, char closing);
};

// A string as a JSON string, quotes included.
std::string jsonString(std::string_view bytes);

}  // namespace exprtrace
