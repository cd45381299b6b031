// trace: one text through the lexer alone, the table walk of tablecheck and
// the recursive descent of callcheck, each run by the code the programs
// run, watched; then the verdict, explained. The figures are those the
// programs print.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/output.h"
#include "exprtrace/recorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exprtrace {

// Traces text onto out as shown asks, and answers the figures.
summary trace(const std::string& text, const options& shown, output& out);

// The figures alone, with nothing written: for tests and fuzzing.
summary summarize(const std::string& text);

}  // namespace exprtrace
