// What is wrong with a grammar the reader refused, in a sentence a learner
// can act on, after its line and column: "3:12: "^" is no terminal: ...".
#pragma once

#include "grammar/notation/reader.h"

#include <string>
#include <string_view>

namespace grammar {

// The sentence alone; text is the grammar's text the error is about.
std::string errorSentence(const readError& e, std::string_view text);

// "line:column: sentence".
std::string errorLine(const readError& e, std::string_view text);

}  // namespace grammar
