// Text shapes for the benchmarks: each is a text of the expression language
// of (about) a given size, from a flat sum to the deepest nesting.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// The shape names, in the order benchmarks report them.
const std::vector<std::string>& shapeNames();

// A text of the named shape, at most size bytes (and within two of it).
// Every shape but "blanks" is a well-formed expression.
std::string makeShape(const std::string& name, std::size_t size);

}  // namespace bench
