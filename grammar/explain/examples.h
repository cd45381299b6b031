// Examples of conflicts: for each, the shortest text found (in lexemes)
// that leads a parse into it. For an LR automaton, the path of fewest
// lexemes from its first state to the state in conflict, each symbol on it
// spelt by its shortest text, and the terminal of the cell after it; a
// nondeterministic parse of the table, taking every action a cell holds,
// must reach the cell on it, or the next candidate is tried. For LL(1), the
// text that brings the descent into the nonterminal with that terminal at
// hand, found by searching the descent's own choices.
#pragma once

#include "grammar/lr/lr0.h"
#include "grammar/lr/lr1.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/sets/properties.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grammar {

using terminals = std::vector<symbol>;

// The states of an automaton and how each is reached with fewest lexemes:
// the symbol and the state it came from, and the text of the whole path.
struct paths {
    std::vector<std::int32_t> from;  // -1 for the first state and for those never reached
    std::vector<symbol> on;
    std::vector<std::int32_t> length;  // lexemes, -1 never reached
};

// go(k, x): where state k goes on symbol x, -1 nowhere.
paths pathsOf(const grammar& g, const properties& p, std::size_t stateCnt,
              const std::function<std::int32_t(std::size_t, symbol)>& go);

// The symbols along the path to a state, and the text they spell, each by
// its shortest text; none where one derives no text.
std::vector<symbol> pathSymbols(const paths& ways, std::size_t state);
std::optional<terminals> pathText(const properties& p, const paths& ways, std::size_t state);

// Whether the parse of a table that reads the symbols' shortest texts, a
// shift a terminal and a reduction as each of their derivations completes,
// then has t next, finds each of its actions in the table and ends in
// state: one parse, where reachesCell tries them all.
bool spellsIntoCell(const grammar& g, const properties& p, const parseTable& table,
                    const std::vector<symbol>& symbols, symbol t, std::size_t state);

// Whether a parse of the table over text, taking every action of every
// cell, stands in state with the terminal at position at (the end when at
// is the text's length) as the next to read: yes, no, or not known when
// the search met its bound first. reachesCell: yes.
enum class reach : std::uint8_t { yes, no, unknown };
reach cellReached(const grammar& g, const parseTable& table, const terminals& text,
                  std::size_t state, std::size_t at);
bool reachesCell(const grammar& g, const parseTable& table, const terminals& text,
                 std::size_t state, std::size_t at);

// How a nonterminal is first entered by the leftmost derivation that reads
// fewest lexemes before it: the production and the place in it that lead
// there from the nonterminal entered before.
struct entry {
    std::int32_t lexemes = -1;  // -1: never entered
    std::int32_t production = -1;
    std::size_t place = 0;
};

// The shortest text found on which the descent, choosing by the selection
// sets, enters a nonterminal with terminal t at hand: the descent itself,
// which takes the first alternative that holds the terminal, where it gets
// there; any alternative that holds it otherwise.
class descentExamples {
  public:
    descentExamples(const grammar& g, const properties& p, const std::vector<termSet>& selections);
    std::optional<terminals> of(symbol nonterminal, symbol t);
    // The lexemes the leftmost derivation that reads fewest reads before
    // the nonterminal, -1 where none reaches it with texts.
    std::int32_t lexemesBefore(symbol nonterminal);

  private:
    const grammar& g;
    const properties& p;
    const std::vector<termSet>& selections;
    std::vector<entry> ways;  // per nonterminal, once asked for
};

// A text of terminals as a learner types it: identifiers a, b, c and on,
// numbers 1, 2, 3 and on, each a spelling no word of the grammar takes, the
// words as they are, a blank between lexemes.
std::string exampleText(const grammar& g, const terminals& text);
// The same, a lexeme apart.
std::vector<std::string> exampleWords(const grammar& g, const terminals& text);

}  // namespace grammar
