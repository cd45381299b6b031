/*
 * Copies the walk's separate tables into one graphData on the first request, which later callers
 * then share, and finds where a diagram begins by linear search.
 */
#include "tablecheck/graphdata.h"

#include "grammar/notation/builtin.h"

#include <algorithm>

namespace tablecheck {

std::uint32_t graphData::startOf(grammar::symbol nonterminal) const {
    const auto found = std::find_if(starts.begin(), starts.end(),
                                    [&](const start& s) { return s.nonterminal == nonterminal; });
    // A nonterminal with no diagram gives outside, which is no index into entries.
    return found != starts.end() ? found->state : outside;
}

namespace {

graphData describeTable() {
    const grammar::grammar g = grammar::builtin();
    const auto named = [&](char symbol) {
        // A zero char marks a state that no diagram holds.
        return symbol == '\0' ? grammar::noSymbol : g.named(std::string_view(&symbol, 1));
    };
    graphData d;
    for (std::uint32_t s = 0; s < st.size(); ++s) {
        d.entries.push_back(st[s]);
        d.requiredTerms.push_back(requiredTerm[s]);
        d.diagrams.push_back(named(diagramOf[s]));
    }
    // Order matters: set k belongs to state k, and isChoice takes the number of sets as its bound.
    for (const members& set : choiceMembers)
        d.choices.push_back(grammar::setOf(set));
    for (const entryState& e : entryStates)
        d.starts.push_back({named(e.symbol), static_cast<std::uint32_t>(e.state)});
    return d;
}

}  // namespace

const graphData& tableGraphData() {
    static const graphData table = describeTable();
    return table;
}

}  // namespace tablecheck
