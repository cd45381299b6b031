// earley: Earley's algorithm on any grammar (left recursion, empty
// productions, cycles, ambiguity): the chart, a set for each place between
// lexemes, each item [A -> α . β, origin] in the order the algorithm added
// it with how it came first (the start item; predicted by an item;
// scanned from an item; completed by a complete item, from the item whose
// dot it moved). A nullable nonterminal completes in the set it began in,
// whichever of its completion and the items waiting for it comes first.
// Beside the items, every way one came by a move of its dot (its links):
// the trees of the text are read from them.
#pragma once

#include "grammar/limits.h"
#include "grammar/notation/grammar.h"

#include <cstdint>
#include <span>
#include <vector>

namespace grammar {

enum class itemHow : std::uint8_t { start, predict, scan, complete };

// An item of the chart by its set and its place in it; set -1: none.
struct itemAt {
    std::int32_t set = -1;
    std::int32_t index = -1;
    friend bool operator==(const itemAt&, const itemAt&) = default;
};

struct earleyItem {
    std::int32_t production = 0;
    std::int32_t dot = 0;
    std::int32_t origin = 0;
    itemHow how = itemHow::start;
    itemAt from;  // the item it came from: none for the start item
    itemAt by;    // complete: the complete item that moved its dot
};

// One way an item came by a move of its dot: the item before the move,
// and what the dot moved over, a lexeme (child -1) or the complete item of
// the same set at child.
struct earleyLink {
    itemAt before;
    std::int32_t child = -1;
};

struct earleyChart {
    std::vector<symbol> text;  // the terminals the chart was made of
    std::vector<std::vector<earleyItem>> sets;
    // Per set, the ways its items came by a move of the dot, each once, an
    // item's together in the order they came: item k's from linkFrom[k] to
    // linkFrom[k + 1].
    std::vector<std::vector<earleyLink>> links;
    std::vector<std::vector<std::uint32_t>> linkFrom;
    bool sentence = false;  // the last set holds [S' -> S ., 0] after every lexeme
    bool bounded = false;   // the bound on items and links met before the end
    std::size_t bound = 0;  // the bound it was made within
    std::size_t work = 0;   // items and links made

    [[nodiscard]] const earleyItem& at(itemAt i) const {
        return sets[static_cast<std::size_t>(i.set)][static_cast<std::size_t>(i.index)];
    }
    [[nodiscard]] std::span<const earleyLink> linksOf(itemAt i) const {
        const auto set = static_cast<std::size_t>(i.set);
        const auto k = static_cast<std::size_t>(i.index);
        return std::span(links[set])
            .subspan(linkFrom[set][k], linkFrom[set][k + 1] - linkFrom[set][k]);
    }
};

// The chart of the terminals of a text (the end left out); sets stop after
// the first that is empty, and where the text was cut short by a byte the
// lexer rejects (complete false) the text is no sentence. At most bound
// items and links: the chart says where it stopped.
earleyChart earley(const grammar& g, const std::vector<symbol>& text, bool complete = true,
                   std::size_t bound = maxEarleyWork);

// The complete item [S' -> S ., 0] of the last set, where the text is a
// sentence.
itemAt acceptingItem(const grammar& g, const earleyChart& c);

}  // namespace grammar
