// analysis: all the lab tells of a grammar. Its sets and what its
// nonterminals can do; the LL(1) table's conflicting cells, a selection set
// per production; the canonical LR(0) collection and its states in
// conflict; the SLR(1), LALR(1) and canonical LR(1) tables and their cells
// in conflict, each with the actions that meet there; and for every
// conflict the shortest example found. What the derived techniques need to
// run is a part of it, and alone costs little: the sets, what the
// nonterminals can do, the LR(0) collection and the SLR(1) table. A grammar
// whose LR(0) collection passes the lab's limit is refused with a sentence
// that says so; one whose canonical LR(1) collection does gets every other
// answer, and that sentence for LR(1).
#pragma once

#include "grammar/examples.h"
#include "grammar/grammar.h"
#include "grammar/lexicon.h"
#include "grammar/lr0.h"
#include "grammar/lr1.h"
#include "grammar/properties.h"
#include "grammar/sets.h"
#include "grammar/tables.h"

#include <optional>
#include <string>
#include <vector>

namespace grammar {

// A nonterminal and a terminal on which more than one alternative may be
// taken.
struct ll1Conflict {
    symbol nonterminal;
    symbol terminal;
    std::vector<std::size_t> alternatives;  // productions
    std::optional<terminals> example;
};

struct lr0Conflict {
    std::size_t state;
    std::optional<terminals> example;
};

// A cell of an LR table with more than one action.
struct cellConflict {
    std::size_t state;
    symbol terminal;
    std::vector<action> actions;
    std::optional<terminals> example;
};

// How much of the analysis to make: what the runs need, or everything.
enum class depth : std::uint8_t { runs, everything };

struct analysis {
    grammar rules;
    lexicon derivedLexer;  // the lexer derived from the grammar's terminals
    grammarSets sets;
    properties props;
    std::vector<termSet> selections;  // per production
    lr0Collection lr0;
    parseTable slr;
    // The rest, made only for everything.
    std::vector<ll1Conflict> ll1;
    std::vector<lr0Conflict> lr0Conflicts;
    std::vector<cellConflict> slrConflicts;
    std::vector<std::vector<termSet>> lalrKernels;  // per LR(0) state, per kernel item
    parseTable lalr;
    std::vector<cellConflict> lalrConflicts;
    lr1Collection lr1;
    std::string lr1Refused;  // where LR(1) was not built: why
    parseTable lr1Table;
    std::vector<cellConflict> lr1Conflicts;
};

struct analysed {
    std::optional<analysis> done;
    std::string refused;  // where it is not done: the limit the grammar passed
};

analysed analyse(const grammar& g, depth made = depth::everything);

}  // namespace grammar
