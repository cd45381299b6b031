// analysis: all the lab tells of a grammar. Its sets and what its
// nonterminals can do; the LL(1) table's conflicting cells, a selection set
// per production; the canonical LR(0) collection and its states in
// conflict; the SLR(1), LALR(1) and canonical LR(1) tables and their cells
// in conflict, each with the actions that meet there; and for every
// conflict the shortest example found. The whole sentences that explain
// the conflicts are read from a finished analysis (explainConflicts, in
// explain/counterexample.h). What the derived techniques need to run is a
// part of it, and alone costs little: the sets, what the
// nonterminals can do, the LR(0) collection and the SLR(1) table. A grammar
// whose LR(0) collection passes the lab's limit is refused with a sentence
// that says so; one whose canonical LR(1) collection does gets every other
// answer, and that sentence for LR(1).
#pragma once

#include "grammar/explain/examples.h"
#include "grammar/lexicon/lexicon.h"
#include "grammar/lr/lr0.h"
#include "grammar/lr/lr1.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/sets/properties.h"
#include "grammar/sets/sets.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grammar {

// Why a conflict has no example: the way there needs a symbol that
// derives no text; its shortest text is longer than the lab writes out; or
// none was found, though there are ways into the state: each needs, at some
// reduction on the way, a lookahead other than the one the conflict is on.
// unexplained: past the cells the lab explains (limits.h).
enum class missing : std::uint8_t { nothing, noText, tooLong, notFound, unexplained };

// A nonterminal and a terminal on which more than one alternative may be
// taken.
struct ll1Conflict {
    symbol nonterminal;
    symbol terminal;
    std::vector<std::size_t> alternatives;  // productions
    std::optional<terminals> example;
    missing why = missing::nothing;
};

struct lr0Conflict {
    std::size_t state;
    std::optional<terminals> example;
    missing why = missing::nothing;
};

// Whether a cell's actions include a shift (an accept is the reduction by
// production 0).
enum class conflictKind : std::uint8_t { shiftReduce, reduceReduce };

// A cell of an LR table with more than one action; for each action, the
// items of its state that bring it, as positions among the items of the
// LR(0) state (for LR(1), of the LR(0) state whose items it has): those
// that move over the terminal, for a shift; the complete one, for a
// reduction.
struct cellConflict {
    std::size_t state;
    symbol terminal;
    std::vector<action> actions;
    std::optional<terminals> example;
    missing why = missing::nothing;
    conflictKind kind = conflictKind::shiftReduce;
    std::vector<std::vector<std::size_t>> items;  // per action
};

// A cell whose shift/reduce conflict the declared precedences resolved, as
// parser generators resolve it: the actions it held, and the one it keeps
// (none: an error, where the terminal is %nonassoc).
struct precedenceChoice {
    std::size_t state;
    symbol terminal;
    std::vector<action> before;
    std::optional<action> chosen;
    std::size_t by;  // the production whose precedence the terminal's was weighed against
};

// Resolves a table's shift/reduce conflicts by the grammar's declared
// precedences: against the shift on a terminal, each reduction in turn by
// a production whose precedence (its last terminal's) and the terminal's
// are both declared: the higher wins; of equal ones, the terminal's
// associativity decides: left reduces, right shifts, nonassoc makes the
// cell an error. The cells left with one action or none are the choices.
std::vector<precedenceChoice> resolveByPrecedence(const grammar& g, parseTable& table);

// The states of a table that no move reaches from the first, by its
// shifts and gotos, once precedences have resolved its conflicts: each is
// dropped, its row emptied, as parser generators drop it, so that neither
// its conflicts nor its actions count. Ascending.
std::vector<std::size_t> dropUnreached(parseTable& table);

// How much of the analysis to make: what the runs need; that and the
// LALR(1) and LR(1) tables, for a run on one of them; or everything.
enum class depth : std::uint8_t { runs, tables, everything };

// The LR tables a shift-reduce parse can run on.
enum class lrClass : std::uint8_t { slr1, lalr1, lr1 };

// An LR table of the lab with all it says of the grammar: its cells, its
// conflicts resolved by the declared precedences where there are any; the
// resolutions; the states they left no way into; the cells still in
// conflict.
struct lrTable {
    parseTable cells;
    std::vector<precedenceChoice> precedence;
    std::vector<std::size_t> dropped;
    std::vector<cellConflict> conflicts;
};

struct analysis {
    grammar rules;
    itemIndex items;       // built once, for whoever reads the states' items
    lexicon derivedLexer;  // the lexer derived from the grammar's terminals
    grammarSets sets;
    properties props;
    std::vector<termSet> selections;  // per production
    // The LL(1) table, made once: per nonterminal, then terminal, the
    // productions whose selection set holds it (ll1Cell reads it).
    std::vector<std::vector<std::size_t>> ll1Table;
    lr0Collection lr0;
    lrTable slr;
    // The rest, made only for everything (the SLR(1) table's conflicts too).
    std::vector<ll1Conflict> ll1;
    std::vector<lr0Conflict> lr0Conflicts;
    std::vector<std::vector<termSet>> lalrKernels;  // per LR(0) state, per kernel item
    // Per LR(0) state, per item (as the state lists them), its LALR(1)
    // lookahead: worked out once, for the explanations, the text, the
    // JSON and the pictures.
    std::vector<std::vector<termSet>> lalrAhead;
    lrTable lalr;
    lr1Collection lr1;
    std::string lr1Refused;  // where LR(1) was not built: why
    lrTable lr1Table;
};

struct analysed {
    std::optional<analysis> done;
    std::string refused;  // where it is not done: the limit the grammar passed
};

analysed analyse(const grammar& g, depth made = depth::everything);

// The LR classes as rows, in the order of lrClass, which is the order the
// lab lists them in: each one's key, as JSON and the command line name it;
// its name; its table in the analysis. A new LR class is a row.
struct lrClassRow {
    lrClass of;
    const char* key;
    const char* name;
    lrTable analysis::*table;
};

inline constexpr std::array<lrClassRow, 3> lrClasses{{
    {lrClass::slr1, "slr1", "SLR(1)", &analysis::slr},
    {lrClass::lalr1, "lalr1", "LALR(1)", &analysis::lalr},
    {lrClass::lr1, "lr1", "LR(1)", &analysis::lr1Table},
}};

constexpr bool inClassOrder() {
    for (std::size_t k = 0; k < lrClasses.size(); ++k)
        if (static_cast<std::size_t>(lrClasses[k].of) != k)
            return false;
    return true;
}
static_assert(inClassOrder(), "a class's row stands at its lrClass");

constexpr const lrClassRow& rowOf(lrClass c) {
    return lrClasses[static_cast<std::size_t>(c)];
}

// Every parser class the lab judges a grammar by, as rows in the order it
// lists them: its key and name; what its conflicts are in (the cells of a
// table, or states); and, for a class of an LR table, its row above. The
// form of its conflicts (an LL(1) cell's alternatives, an LR(0) state, an
// LR cell's actions) is its family's. A new class is a row.
enum class classFamily : std::uint8_t { ll1, lr0, lrTable };

struct parserClassRow {
    classFamily family;
    const char* key;
    const char* name;
    const char* unit;      // what is in conflict: "cell" or "state"
    const lrClassRow* lr;  // none but for an LR table's class
};

inline constexpr std::array<parserClassRow, 5> parserClasses{{
    {classFamily::ll1, "ll1", "LL(1)", "cell", nullptr},
    {classFamily::lr0, "lr0", "LR(0)", "state", nullptr},
    {classFamily::lrTable, "slr1", "SLR(1)", "cell", &rowOf(lrClass::slr1)},
    {classFamily::lrTable, "lalr1", "LALR(1)", "cell", &rowOf(lrClass::lalr1)},
    {classFamily::lrTable, "lr1", "LR(1)", "cell", &rowOf(lrClass::lr1)},
}};

constexpr bool sameAsTheirLrRows() {
    return std::all_of(parserClasses.begin(), parserClasses.end(), [](const parserClassRow& row) {
        return (row.family == classFamily::lrTable) == (row.lr != nullptr) &&
               (row.lr == nullptr || (std::string_view(row.lr->key) == row.key &&
                                      std::string_view(row.lr->name) == row.name));
    });
}
static_assert(sameAsTheirLrRows(), "an LR table's class is its row of lrClasses");

// How many conflicts a class has in the analysis.
inline std::size_t conflictCount(const analysis& a, const parserClassRow& row) {
    switch (row.family) {
    case classFamily::ll1:
        return a.ll1.size();
    case classFamily::lr0:
        return a.lr0Conflicts.size();
    default:
        return (a.*row.lr->table).conflicts.size();
    }
}

// The productions of the LL(1) cell of nonterminal n and terminal t.
const std::vector<std::size_t>& ll1Cell(const analysis& a, symbol n, symbol t);

// The table of a class, its conflicts resolved by the declared precedences;
// none where it was not made (LR(1) past its limit, or not asked for).
const parseTable* tableFor(const analysis& a, lrClass c);
// "slr1", "lalr1", "lr1", as JSON and the command line name them; and
// "SLR(1)", "LALR(1)", "LR(1)".
constexpr const char* keyOf(lrClass c) {
    return rowOf(c).key;
}
constexpr const char* nameOf(lrClass c) {
    return rowOf(c).name;
}

}  // namespace grammar
