#include "callcheck/parser.h"

#include "grammar/notation/builtin.h"
#include "grammar/sets/sets.h"

namespace callcheck {

std::int32_t cCnt = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

template class parserWith<silentDescent>;

namespace {

// Set k selects production k + 1 of the grammar: it holds that
// production's selection set, and its procedure is the production's left
// side.
constexpr bool setsAreTheGrammars() {
    const grammar::grammar g = grammar::builtin();
    const grammar::grammarSets sets = grammar::setsOf(g);
    if (g.productions.size() != setTable.size() + 1)
        return false;
    for (std::size_t k = 0; k < setTable.size(); ++k) {
        const grammar::production& p = g.productions[k + 1];
        if (grammar::setOf(setTable[k].members) != grammar::selectionOf(g, sets, k + 1) ||
            g.nameOf(p.lhs) != std::string_view(&setTable[k].procedure, 1))
            return false;
    }
    return true;
}
static_assert(setsAreTheGrammars(), "each set is its production's selection set");

}  // namespace

}  // namespace callcheck
