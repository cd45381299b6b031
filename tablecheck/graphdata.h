// A syntax graph in the table's encoding, as data: tablecheck's own, or one
// the lab derives from a learner's grammar. What a walk, the tracer that
// asks what would have fitted, and the picture read of a graph: each
// state's entry, the terminal it requires, a choice state's set, the
// diagram it stands in, and where each diagram begins. passOf asks it the
// two questions it asks tablecheck's own table (syntaxgraph.h).
#pragma once

#include "tablecheck/syntaxgraph.h"

#include "grammar/notation/grammar.h"

#include <cstdint>
#include <vector>

namespace tablecheck {

struct graphData {
    std::vector<std::int32_t> entries;
    std::vector<std::int32_t> requiredTerms;  // per state: the terminal it reads, or noTerm
    std::vector<grammar::termSet> choices;    // per choice state, from state 0 on: its set
    std::vector<grammar::symbol> diagrams;    // per state: the nonterminal whose diagram holds it
    // Where each nonterminal's diagram begins, in the grammar's order.
    struct start {
        grammar::symbol nonterminal;
        std::uint32_t state;
    };
    std::vector<start> starts;

    std::uint32_t size() const { return static_cast<std::uint32_t>(entries.size()); }
    bool isChoice(std::uint32_t state) const { return state < choices.size(); }
    std::int32_t required(std::uint32_t state) const { return requiredTerms[state]; }
    stateKind kind(std::uint32_t state) const {
        return kindOfEntry(isChoice(state), entries[state]);
    }
    // The state where the diagram of a nonterminal begins.
    std::uint32_t startOf(grammar::symbol nonterminal) const;
};

// tablecheck's table as data, its diagrams named by the grammar's
// nonterminals. The closing entry, which no diagram holds, has none.
const graphData& tableGraphData();

}  // namespace tablecheck
