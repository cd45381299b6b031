/*
 * Builds expression texts of a requested byte size: makeShape picks a builder by name, and
 * shapeNames lists the names it accepts, so a new shape needs an entry in both.
 */
#include "bench/shapes.h"

#include <stdexcept>

namespace bench {

namespace {

// operand (op operand)*, as long as fits in size.
std::string chain(const std::string& op, std::size_t size) {
    std::string out = "a";
    // Only whole operator-operand pairs are added, so "+" at size 64 stops at 63 bytes.
    while (out.size() + op.size() + 1 <= size)
        out += op + "a";
    return out;
}

// Repeats a well-formed unit joined by " + ", then pads with blanks.
std::string mix(std::size_t size) {
    const std::string unit = "ab * (c + 12) - d / 7";
    std::string out = "x";
    // The 3 is the joining " + ": each round adds 24 bytes, so size 64 goes 1, 25, 49, then takes
    // 15 blanks.
    while (out.size() + unit.size() + 3 <= size)
        out += " + " + unit;
    out.append(size - out.size(), ' ');
    return out;
}

std::string nesting(std::size_t size) {
    // One byte is the operand's: size 64 gives 31 levels, 63 bytes.
    const std::size_t levels = (size - 1) / 2;
    return std::string(levels, '(') + "a" + std::string(levels, ')');
}

}  // namespace

const std::vector<std::string>& shapeNames() {
    static const std::vector<std::string> names{"sum",   "product", "mix",   "nesting",
                                                "ident", "number",  "blanks"};
    return names;
}

std::string makeShape(const std::string& name, std::size_t size) {
    if (name == "sum")
        return chain("+", size);
    if (name == "product")
        return chain("*", size);
    if (name == "mix")
        return mix(size);
    if (name == "nesting")
        return nesting(size);
    if (name == "ident")
        return std::string(size, 'a');
    if (name == "number")
        return std::string(size, '7');
    if (name == "blanks")
        return std::string(size, ' ');
    throw std::invalid_argument("unknown shape: " + name);
}

}  // namespace bench
