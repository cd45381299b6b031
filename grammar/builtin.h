// The built-in grammar: the expressions every program checks, written once,
// in the notation, as the first sample grammar. tablecheck's table,
// callcheck's sets and shiftcheck's tables are held to it or made from it
// while they are compiled.
#pragma once

#include "grammar/reader.h"
#include "grammar/samples.h"

#include <string_view>

namespace grammar {

inline constexpr std::string_view builtinText = samples[0].text;
static_assert(samples[0].name == "expressions");

constexpr grammar builtin() {
    return read(builtinText).read;
}

}  // namespace grammar
