// cyk: the Cocke-Younger-Kasami table of a text over a grammar in Chomsky
// normal form: cell (i, l) holds the nonterminals that derive the l
// lexemes from lexeme i; the text is a sentence when the start is in the
// top cell, or, for the empty text, when the start derives it.
#pragma once

#include "grammar/limits.h"
#include "grammar/notation/grammar.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace grammar {

// A grammar in Chomsky normal form over the terminals of another: its
// nonterminals by index, the start 0; A -> t, A -> B C, and whether the
// start derives the empty text.
struct normalForm {
    std::vector<std::string> names;
    std::vector<std::pair<std::int32_t, symbol>> terminalRules;
    std::vector<std::array<std::int32_t, 3>> pairRules;
    bool empty = false;
};

struct cykTable {
    // cells[i][l - 1]: the nonterminals of the cell for the l lexemes from
    // lexeme i (from 0), in the order of their indices.
    std::vector<std::vector<std::vector<std::int32_t>>> cells;
    bool sentence = false;
    bool tooLong = false;  // more lexemes than the table is filled for
    bool bounded = false;  // the pairs tried passed the bound
};

cykTable cyk(const normalForm& f, const std::vector<symbol>& text,
             std::size_t longest = maxCykLexemes, std::size_t bound = cykWork);

}  // namespace grammar
