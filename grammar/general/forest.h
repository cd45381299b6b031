// forest: the parse trees of a text, read from its Earley chart: how many
// there are (exactly up to a bound; infinitely many where a nonterminal
// derives itself over a part of the text), the first of them in their
// order (fewest nodes first, ties by their productions in preorder, lower
// numbers first), and the topmost node where the first two part.
#pragma once

#include "grammar/explain/sentences.h"
#include "grammar/general/earley.h"
#include "grammar/limits.h"
#include "grammar/notation/grammar.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace grammar {

struct treeCount {
    std::uint64_t count = 0;  // exact where neither below holds
    bool more = false;        // more than mostCountedTrees
    bool infinite = false;
    symbol cycle = noSymbol;  // infinite: a nonterminal that derives itself there
};

// A tree: its productions in preorder (the augmented start's left out), and
// the tree they make, as the counterexamples draw theirs.
struct shownTree {
    std::vector<std::size_t> productions;
    parseTree tree;
};

// Where two trees part: the topmost node they derive differently, its
// nonterminal and span (places between lexemes, 0 to n), and the
// productions that derive it in each (one, where one production derives
// it over two splits of its span).
struct parting {
    symbol nonterminal = noSymbol;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::vector<std::size_t> productions;
    // Its place in both trees in preorder, every node counted: the trees
    // are alike before it.
    std::int32_t node = 0;
};

struct textTrees {
    treeCount count;
    std::vector<shownTree> shown;
    bool bounded = false;  // the search met its bound before it found them all
    std::optional<parting> ambiguity;
};

// Up to `most` trees of a text whose chart is c, and where the first two
// part (the search looks for a second to find it); none where the text is
// no sentence.
textTrees treesOf(const grammar& g, const earleyChart& c, std::size_t most = shownTrees,
                  std::size_t bound = treeSearchWork);

// The span of each node of a tree, in places between lexemes: from and to.
std::vector<std::pair<std::int32_t, std::int32_t>> spansOf(const grammar& g, const parseTree& t);

}  // namespace grammar
