// Where each technique decides that a text fails, as the tracer's JSON
// shows it, held to what the programs' own parsers did: exactly one failing
// event of the walk, at the state where tablecheck's walk stopped, and one of
// the descent, at the lexeme where callcheck stopped; none for a well-formed
// text; and of the shift-reduce parse, at the lexeme where shiftcheck
// stopped. The reason the verdict gives must be the one the rules give,
// worked out here from the lexer's lexemes alone.
#pragma once

#include <string>

namespace testing_support {

// The reason the rules give for a text whose check stops at lexeme number
// stop (counted from 1): bad-character, empty, operand-after-operand,
// unopened-paren, unclosed-paren or missing-operand.
std::string reasonByRules(const std::string& text, int stop);

// Empty when the trace of text decides as the programs do; otherwise what
// differs, for a test to print.
std::string decisionFaults(const std::string& text);

}  // namespace testing_support
