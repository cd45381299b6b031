#include "tablecheck/parser.h"

#include "grammar/notation/builtin.h"
#include "grammar/sets/sets.h"

namespace tablecheck {

template class parserWith<silentWalk>;

namespace {

// Choice state k tests the selection set of production k + 1 of the
// grammar, the set a predicting parser takes that production on, and
// stands in the diagram of its left side.
constexpr bool choicesAreTheGrammars() {
    const grammar::grammar g = grammar::builtin();
    const grammar::grammarSets sets = grammar::setsOf(g);
    if (g.productions.size() != choiceMembers.size() + 1)
        return false;
    for (std::size_t k = 0; k < choiceMembers.size(); ++k) {
        const grammar::production& p = g.productions[k + 1];
        if (grammar::setOf(choiceMembers[k]) != grammar::selectionOf(g, sets, k + 1) ||
            g.nameOf(p.lhs) != std::string_view(&diagramOf[k], 1))
            return false;
    }
    return true;
}
static_assert(choicesAreTheGrammars(), "each choice state tests its production's selection set");

}  // namespace

}  // namespace tablecheck
