// trace: one text through the lexer alone, the table walk of tablecheck and
// the recursive descent of callcheck, each run by the code the programs
// run, watched; then the verdict, explained. The figures are those the
// programs print.
#pragma once

#include "exprtrace/output.h"
#include "exprtrace/recorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exprtrace {

struct summary {
    std::int32_t textBytes = 0;
    int tableResult = 0;
    std::int32_t steps = 0;
    std::string tableOutput;  // exactly what tablecheck prints
    int callResult = 0;
    std::int32_t lexemes = 0;
    std::int32_t cCnt = 0;
    std::string callOutput;  // exactly what callcheck prints
    // Where each technique stopped, for a malformed text: the first byte of
    // the lexeme it stopped at (the length of the text at its end).
    std::int32_t walkStop = -1;
    std::int32_t callStop = -1;
    lexemeInfo foundLexeme;  // that lexeme
    std::string found;       // its bytes: empty at the end of the text
    std::vector<std::int32_t> expected;
    std::string reason;  // one of reasonName's names
    std::string why;
    bool descentRan = false;  // callcheck's figures are here
    // The descent could not get the stack it needs: why (an errno value),
    // and how much it needed. The figures of callcheck are then missing.
    int stackError = 0;
    std::size_t stackBytes = 0;
    bool stackMeasured = false;  // stackBytes was measured, not bounded
};

// Traces text onto out as shown asks, and answers the figures.
summary trace(const std::string& text, const options& shown, output& out);

// The figures alone, with nothing written: for tests and fuzzing.
summary summarize(const std::string& text);

}  // namespace exprtrace
