// vocabulary: what the numbers of a trace stand for, and what each
// technique tests. The grammar names the walk's diagrams and the descent's
// procedures, and its productions are what the shift-reduce parse reduces
// by; the walk's syntax graph holds its states; the descent's sets are
// what its procedures test; and each state of the shift-reduce parse has
// actions on some terminals. The programs' vocabulary comes from their own
// tables; the lab makes one from a learner's grammar, so that one recorder
// and one pair of forms write the traces of both.
#pragma once

#include "tablecheck/graphdata.h"

#include "grammar/lexicon/lexicon.h"
#include "grammar/notation/grammar.h"

#include "lexer/lexem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exprtrace {

struct descentSet {
    std::string name;
    std::uint32_t procedure;  // its nonterminal's number, the augmented start's 0
    grammar::termSet members;
};

struct vocabulary {
    grammar::grammar rules;
    tablecheck::graphData graph;
    std::vector<descentSet> sets;
    std::vector<grammar::termSet> shiftRows;  // per state: the terminals it has an action on
    // Who runs each technique, as a heading and a line name it: the
    // programs, or the lab's derived parsers.
    std::string walkRunner = "tablecheck";
    std::string descentRunner = "callcheck";
    std::string shiftRunner = "shiftcheck";
    std::string ll1Runner = "LL(1) parse";
    // The lexer of a learner's grammar, where it is not the programs'.
    std::optional<grammar::lexicon> lexicon;

    // The graph the lexer runs on: the lab's, or none for the programs'.
    const lexer::lexerGraph* lexerGraph() const { return lexicon ? &lexicon->graph : nullptr; }
    // The terminal a lexeme is.
    std::int32_t terminalOf(const lexer::lexem& l) const;
    // How sets and tables name a terminal (error for a rejected character),
    // and how a sentence does.
    std::string terminalName(std::int32_t t) const;
    std::string terminalLongName(std::int32_t t) const;
    // A symbol as the stacks show it: a terminal's short name, a
    // nonterminal's name.
    std::string terminalOrSymbolName(grammar::symbol s) const {
        return std::string(rules.shortNameOf(s));
    }
    // A set of terminals as the trace shows it: {ident number (}.
    std::string setLabel(grammar::termSet members) const;

    // A procedure's name: its nonterminal's, or parse for the augmented start.
    std::string procedureName(std::uint32_t procedure) const;
    // A diagram's name: its nonterminal's.
    std::string diagramName(grammar::symbol nonterminal) const;
    // Every terminal the sets of a procedure hold.
    grammar::termSet testedBy(std::uint32_t procedure) const;
    // Whether set k is the last its procedure tests, so that a miss fails it.
    bool lastOf(std::uint32_t set) const;
};

// The programs' own: tablecheck's table, callcheck's sets, shiftcheck's
// tables, and the built-in grammar they come from.
const vocabulary& programsVocabulary();

}  // namespace exprtrace
