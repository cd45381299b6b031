// Whole sentences that meet a conflict: for each way out of a cell in
// conflict (an action of an LR table's cell, an alternative of an LL(1)
// cell), the shortest sentences of the grammar found that the table's parse
// accepts taking that way at some meeting with the cell, the first or a
// later one; whether a sentence has a parse that never takes the way; a
// sentence parsed both ways from one meeting, which makes the grammar
// ambiguous; and the tree of a sentence parsed with a way taken. The parse
// is the table's own, taking every action of every cell in conflict, so
// that a sentence stands whatever they do: its accepting runs are the
// sentence's parse trees.
//
// Each search is over the configurations of that parse (its stack and the
// lexeme it has committed to next), the lexemes of a sentence made up as it
// goes: fewest lexemes first, and for the LL(1) table fewest lexemes still
// owed by the symbols on its stack, so that left recursion, which only
// grows the stack, cannot keep the search from the way out. A search ends
// when it has its answers or after a bound of configurations, and says
// which.
#pragma once

#include "grammar/limits.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/sets/properties.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace grammar {

struct searchRooms;

using terminals = std::vector<symbol>;

// A parse tree: a nonterminal's children are the symbols of the
// production it was derived by, in order; a terminal has none.
struct parseTree {
    struct node {
        symbol name = noSymbol;
        std::vector<std::int32_t> children;
    };
    std::vector<node> nodes;  // the root, the start symbol, first
};

// A sentence that meets a conflict: its terminals, the lexeme it meets it
// at, where it takes the way (its length: at the end of the text), and its
// tree parsed so.
struct sentence {
    terminals text;
    std::size_t at = 0;
    parseTree tree;
};

// The parse of one table and one cell of it in conflict, and its ways out.
class conflictParse {
  public:
    // An LR table's cell (state, t), its ways out the cell's actions.
    static conflictParse lr(const grammar& g, const parseTable& table, std::size_t state, symbol t);
    // The LL(1) cell [n, t], its ways out the alternatives that t selects.
    static conflictParse ll1(const grammar& g, const properties& p,
                             const std::vector<termSet>& selections, symbol n, symbol t);

    std::size_t ways() const { return wayCnt; }

    // The memory its searches work in, which the parses of one
    // explanation may share: they search one after another.
    using rooms = std::shared_ptr<searchRooms>;
    static rooms newRooms();
    conflictParse& workingIn(rooms shared) {
        roomsHeld = std::move(shared);
        return *this;
    }

    struct found {
        std::vector<std::optional<sentence>> sentences;  // per way out of those asked
        bool bounded = false;  // the search met its bound before it had them all
        // It gave up configurations that might have led on (a stack past
        // any shortest sentence's, empty rewrites going round, a text past
        // the longest written out): ending without a sentence, it proves
        // nothing.
        bool cut = false;
        bool met = false;  // some parse met the cell
    };
    // What a sentence found for a way is worth to the caller: not one it
    // wants (the search goes on for that way), one, or one that ends the
    // search.
    enum class take : std::uint8_t { reject, keep, enough };
    using judging = std::function<take(std::size_t way, const sentence&)>;
    // For each way asked (wanted[i]), the shortest sentence found that
    // the parse accepts taking way i at some meeting with the cell; its
    // tree as parsed so. With a prefix, the sentences begin with it and
    // take the way right after it. Each sentence is handed to judge as it
    // is found, which may turn it down or end the search there. With
    // everyText, texts are never merged where their parses meet, so that a
    // search that ends without its bound has tried every sentence.
    found needing(const std::vector<bool>& wanted, std::size_t& budget,
                  const terminals* prefix = nullptr, const judging& judge = nullptr,
                  bool everyText = false) const;

    // Whether the parse accepts the text without taking way i at any
    // meeting: a parse of it that does not need the way. Not known where
    // the bound or a cut came first.
    enum class answer : std::uint8_t { yes, no, unknown };
    answer avoiding(const terminals& text, std::size_t i, std::size_t& budget) const;

    // The shortest sentence found, of at most longest lexemes (or the text
    // given), that the parse accepts both taking way i and taking way j
    // from the same meeting: as parsed each way, with its tree.
    std::optional<std::pair<sentence, sentence>> bothWays(std::size_t i, std::size_t j,
                                                          std::int32_t longest, std::size_t& budget,
                                                          const terminals* text = nullptr) const;

    // The text parsed taking way i at some meeting (at lexeme at, or
    // anywhere), and accepted: its meeting and tree.
    static constexpr std::size_t anywhere = ~std::size_t{0};
    std::optional<sentence> parsed(const terminals& text, std::size_t at, std::size_t i,
                                   std::size_t& budget) const;

  private:
    conflictParse(const grammar& g, bool topDown);
    friend class sentenceSearch;
    // Where its searches work, kept from one to the next (the copies of a
    // parse share them).
    searchRooms& roomsOf() const { return *roomsHeld; }
    rooms roomsHeld;

    const grammar* g;
    bool topDown;
    const parseTable* table = nullptr;
    const properties* props = nullptr;
    const std::vector<termSet>* selections = nullptr;
    std::int32_t where = 0;  // the state, or the nonterminal
    symbol terminal = noSymbol;
    std::vector<action> actions;            // of an LR cell
    std::vector<std::size_t> alternatives;  // of an LL(1) cell
    std::size_t wayCnt = 0;
};

}  // namespace grammar
