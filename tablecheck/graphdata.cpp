#include "tablecheck/graphdata.h"

#include "grammar/builtin.h"

namespace tablecheck {

std::uint32_t graphData::startOf(grammar::symbol nonterminal) const {
    for (const start& s : starts)
        if (s.nonterminal == nonterminal)
            return s.state;
    return outside;
}

namespace {

graphData describeTable() {
    const grammar::grammar g = grammar::builtin();
    const auto named = [&](char symbol) {
        return symbol == '\0' ? grammar::noSymbol : g.named(std::string_view(&symbol, 1));
    };
    graphData d;
    for (std::uint32_t s = 0; s < st.size(); ++s) {
        d.entries.push_back(st[s]);
        d.requiredTerms.push_back(requiredTerm[s]);
        d.diagrams.push_back(named(diagramOf[s]));
    }
    for (const members& set : choiceMembers) {
        grammar::termSet bits = 0;
        for (const std::int32_t m : set)
            bits |= m == noTerm ? 0 : grammar::only(m);
        d.choices.push_back(bits);
    }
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
