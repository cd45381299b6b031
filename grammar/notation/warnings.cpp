/*
 * Finds productions that repeat an earlier one and words the warnings; the number pairs it returns
 * index the same grammar when the text is made.
 */
#include "grammar/notation/warnings.h"

#include "grammar/notation/writer.h"

#include <algorithm>

namespace grammar {

std::vector<repeated> repeatedProductions(const grammar& g) {
    std::vector<repeated> out;
    // Production 0 belongs to the augmented start, so both loops begin at 1. The search stops at
    // the lowest match: equal productions 1, 2 and 3 give {2, 1} and {3, 1}, not {3, 2}.
    for (std::size_t p = 1; p < g.productions.size(); ++p)
        for (std::size_t q = 1; q < p; ++q) {
            const production& a = g.productions[p];
            const production& b = g.productions[q];
            if (a.lhs == b.lhs &&
                std::equal(a.rhs.begin(), a.rhs.end(), b.rhs.begin(), b.rhs.end())) {
                out.push_back({p, q});
                break;
            }
        }
    return out;
}

std::string warningSentence(const grammar& g, const repeated& r) {
    return "production " + std::to_string(r.production) + ", " + productionText(g, r.production) +
           ", repeats production " + std::to_string(r.earlier) + " of line " +
           std::to_string(g.productions[r.earlier].line) +
           ": both are kept, and the tables cannot choose between them";
}

std::string warningLine(const grammar& g, const repeated& r) {
    return std::to_string(g.productions[r.production].line) + ": warning: " + warningSentence(g, r);
}

}  // namespace grammar
