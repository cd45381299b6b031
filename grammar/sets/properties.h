// What a grammar's nonterminals can do: derive a text at all (productive),
// be reached from the start symbol, call themselves again before a lexeme
// is read (left recursion, also through nullable prefixes), or derive
// themselves alone (a cycle); and the shortest text each symbol derives.
#pragma once

#include "grammar/notation/grammar.h"
#include "grammar/sets/sets.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace grammar {

// A cycle of nonterminals, each through the production that leads on to
// the next: productions[i] has through[i] on its left side and through[i+1]
// (the first again, at the end) on its right.
struct cycle {
    std::vector<std::size_t> productions;
    std::vector<symbol> through;
};

struct properties {
    std::vector<bool> productive;       // per symbol; every terminal is
    std::vector<bool> reachable;        // per symbol
    std::vector<symbol> leftRecursive;  // on a cycle that reads no lexeme, in the grammar's order
    std::vector<symbol> cyclic;         // deriving themselves alone
    // The first left cycle among the productions a run can enter, their
    // left side reached from the start whether or not they derive a text:
    // a top-down run may enter a production that derives nothing and call
    // itself there for ever, so any such cycle stops the walk, the descent
    // and the LL(1) parse.
    std::optional<cycle> leftCycle;
    // The first cycle of derivation among the productions that can take
    // part in a sentence (their left side reached, every symbol deriving a
    // text): the shift-reduce parse reduces a production only once its
    // whole right side was derived from the text, so it never reduces by
    // the others.
    std::optional<cycle> selfCycle;
    std::vector<std::int32_t> shortest;      // per symbol: lexemes in its shortest text, -1 none
    std::vector<std::int32_t> shortestBy;    // per symbol: the production that gives it, -1
    std::vector<std::vector<symbol>> texts;  // per symbol: that text, where the lab writes it out
};

properties propertiesOf(const grammar& g, const grammarSets& sets);

// Lexemes added up, where a sum past any text the lab writes out stays
// there rather than overflow.
constexpr std::int32_t lexemesPlus(std::int32_t a, std::int32_t b) {
    constexpr std::int32_t most = std::int32_t{1} << 30;
    return a >= most - b ? most : a + b;
}

// The terminals of the shortest text a symbol derives; none where it
// derives no text, or none shorter than the longest example the lab
// writes out.
const std::vector<symbol>* shortestText(const properties& p, symbol s);

}  // namespace grammar
