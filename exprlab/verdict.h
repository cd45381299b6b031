// verdict: what the grammar makes of a text, as Earley's parse says it, and
// where and why the derived techniques refuse it, as exprtrace says it for
// the programs: the byte each stopped at, the text around it with a caret
// under it, what was found there and what would have been taken;
// techniques that stop at the same lexeme share one account.
#pragma once

#include "exprlab/runs.h"

#include "exprtrace/vocabulary.h"

#include <string>
#include <string_view>
#include <vector>

namespace exprlab {

// The lines of the Verdict section: first what the grammar makes of the
// text, then an account of each stop; a sentence a derived parse rejects
// is said to be one, with the conflicts it resolved on the way.
std::vector<std::string> verdictText(const exprtrace::vocabulary& words, std::string_view text,
                                     const labRuns& runs);

// A terminal as a sentence names what was found: end of text, identifier
// "b", "+"; and a set as it lists what was expected, the last after "or".
std::string foundName(const exprtrace::vocabulary& words, const exprtrace::lexemeInfo& l,
                      std::string_view text);
std::string expectedList(const exprtrace::vocabulary& words, grammar::termSet expected);

}  // namespace exprlab
