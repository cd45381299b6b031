// trace: one text through the lexer alone, the table walk of tablecheck,
// the recursive descent of callcheck and the shift-reduce parse of
// shiftcheck, each run by the code its program runs, watched by one
// recorder; then the verdict, explained. The figures are those the
// programs print.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/output.h"

#include <string>

namespace exprtrace {

// Traces text onto out as shown asks, and answers the figures.
summary trace(const std::string& text, const options& shown, output& out);

// The figures alone, with nothing written: for tests and fuzzing.
summary summarize(const std::string& text);

}  // namespace exprtrace
