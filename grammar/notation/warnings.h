// warnings: what the notation reads but a learner seldom means: the same
// production written twice. The lab keeps it as written, numbered where it
// stands, so every table that must choose between the two has a conflict.
#pragma once

#include "grammar/notation/grammar.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace grammar {

struct repeated {
    std::size_t production;  // the later one
    std::size_t earlier;     // the first with the same sides
};

std::vector<repeated> repeatedProductions(const grammar& g);

// The sentence, and the line as a command line writes it, the repeat's
// line first: "2: warning: production 3, S -> identifier, repeats ...".
std::string warningLine(const grammar& g, const repeated& r);
std::string warningSentence(const grammar& g, const repeated& r);

}  // namespace grammar
