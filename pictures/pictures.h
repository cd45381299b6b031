// The pictures, as Graphviz dot: the lexer's automaton, a syntax graph in
// the walk's encoding, and an LR(0) automaton with its items, each read
// from the very objects and tables the programs and the lab run on, so that
// no picture can drift from the code. The drawing program draws the
// programs' own; the lab draws those of a learner's grammar.
#pragma once

#include "tablecheck/graphdata.h"

#include "grammar/lr/lr0.h"
#include "grammar/notation/grammar.h"

#include "lexer/lexanalyzer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

std::string lexerDot();
// The lexer a learner's grammar makes, in the same style: each word's way
// spelt along its arcs.
// A note, where there is one, lists the words the automaton reads as
// another terminal.
std::string lexerDot(const lexer::lexerGraph& graph, std::string_view heading,
                     std::string_view note = {});

// One cluster per diagram, in the grammar's order, and a legend. heading is
// the comment the description opens with, a line each.
std::string syntaxDot(const tablecheck::graphData& graph, const grammar::grammar& rules,
                      std::string_view heading);

// An LR automaton: each state with its label's lines (its items), and where
// it goes on each symbol (go answers -1 nowhere): solid on a terminal (a
// shift), dashed on a nonterminal (the goto after a reduction).
using automatonLabel = std::function<std::vector<std::string>(std::size_t)>;
using automatonGo = std::function<std::int32_t(std::size_t, grammar::symbol)>;
std::string automatonDot(const grammar::grammar& rules, std::size_t states,
                         const automatonLabel& label, const automatonGo& go,
                         std::string_view heading);

// The LR(0) automaton, each state's items its kernel first.
std::string shiftDot(const grammar::grammar& rules, const grammar::lr0Collection& states,
                     std::string_view heading);

}  // namespace pictures
