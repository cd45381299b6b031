/*
 * Names a trace's procedures, terminals and sets by looking them up in the grammar and lists a
 * vocabulary holds. The programs' own vocabulary is built on the first call of programsVocabulary
 * and that same object is handed out afterwards. Position carries meaning: a set's or a state's
 * number is its index in sets or shiftRows.
 */
#include "exprtrace/vocabulary.h"

#include "callcheck/parser.h"
#include "shiftcheck/slr.h"

#include "grammar/notation/builtin.h"

#include <numeric>

namespace exprtrace {

// Numbers count from the augmented start, so procedure 2 is the symbol augmented() + 2.
std::string vocabulary::procedureName(std::uint32_t procedure) const {
    return procedure == 0 ? "parse"
                          : std::string(rules.nameOf(rules.augmented() +
                                                     static_cast<grammar::symbol>(procedure)));
}

std::string vocabulary::diagramName(grammar::symbol nonterminal) const {
    return nonterminal == grammar::noSymbol ? "" : std::string(rules.nameOf(nonterminal));
}

grammar::termSet vocabulary::testedBy(std::uint32_t procedure) const {
    // A procedure without sets gets the empty set.
    return std::accumulate(sets.begin(), sets.end(), grammar::termSet{0},
                           [&](grammar::termSet all, const descentSet& s) {
                               return s.procedure == procedure ? all | s.members : all;
                           });
}

std::int32_t vocabulary::terminalOf(const lexer::lexem& l) const {
    static const lexer::wordList programs;
    return lexicon ? lexicon->terminalOf(l) : programs.code(l);
}

std::string vocabulary::terminalName(std::int32_t t) const {
    return rules.isTerminal(t) ? std::string(rules.shortNameOf(t)) : "error";
}

std::string vocabulary::terminalLongName(std::int32_t t) const {
    return rules.isTerminal(t) ? std::string(rules.longNameOf(t)) : "rejected character";
}

std::string vocabulary::setLabel(grammar::termSet members) const {
    std::string out;
    for (std::int32_t t = 0; t < rules.terminalCount(); ++t)
        if (grammar::holds(members, t))
            out += (out.empty() ? "" : " ") + terminalName(t);
    return "{" + out + "}";
}

// Looks at later entries alone, so sets must stand in the order they are tested: for procedures 1,
// 2, 1 the answers are false, true, true.
bool vocabulary::lastOf(std::uint32_t set) const {
    for (std::size_t later = set + 1; later < sets.size(); ++later)
        if (sets[later].procedure == sets[set].procedure)
            return false;
    return true;
}

namespace {

vocabulary programs() {
    // The values follow the order of the fields; the two empty lists are sets and shiftRows,
    // filled below, and nullopt makes terminalOf use the programs' word list.
    vocabulary v{grammar::builtin(),
                 tablecheck::tableGraphData(),
                 {},
                 {},
                 "tablecheck",
                 "callcheck",
                 "shiftcheck",
                 "LL(1) parse",
                 std::nullopt};
    for (std::uint32_t k = 0; k < callcheck::setTable.size(); ++k)
        v.sets.push_back({callcheck::setTable[k].name, callcheck::setProcedures[k],
                          grammar::setOf(callcheck::setTable[k].members)});
    for (const auto& row : shiftcheck::tables.act) {
        grammar::termSet acts = 0;
        // Any action but error counts, a reduction as much as a shift.
        for (grammar::symbol t = 0; t < lexer::terminalCnt; ++t)
            acts |= row[static_cast<std::size_t>(t)].kind != grammar::actionKind::error
                        ? grammar::only(t)
                        : 0;
        v.shiftRows.push_back(acts);
    }
    return v;
}

}  // namespace

const vocabulary& programsVocabulary() {
    static const vocabulary own = programs();
    return own;
}

}  // namespace exprtrace
