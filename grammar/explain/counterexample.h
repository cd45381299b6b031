// Each conflict explained by whole sentences: for each way out of its cell
// (an action, an alternative) the shortest sentence found that needs it,
// with its tree: every parse of it meets the cell and takes that way at
// some meeting. Where a sentence is parsed two ways from one meeting, that
// one for each, the grammar ambiguous, and which ways together. And why,
// as records the reports put in words: the ambiguity; the member of FOLLOW
// that alone put an SLR(1) reduction in the cell, where LALR(1)'s
// lookahead lacks it; the LR(1) states LALR(1) merged into a cell where
// none of them is in conflict, with a sentence that reaches each; or why a
// way has no sentence: none needs it, none meets the cell, or the search's
// bound came before an answer (whether a sentence exists is undecidable in
// general).
//
// The explanations stand above the analysis: they read a finished one and
// answer records beside it, one a conflict, which the reports put in words.
#pragma once

#include "grammar/analysis.h"
#include "grammar/explain/sentences.h"
#include "grammar/lr/tables.h"

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace grammar {

// How the search for a way's sentence ended: with one that needs it; with
// one parsed both this way and another from one meeting; knowing that none
// needs it; knowing that no sentence meets the cell at all; undecided at
// its bound; or never begun, the bound spent before.
enum class wayEnd : std::uint8_t { found, none, bounded, unsought, ambiguous, unmet };

// Why no sentence parsed two ways from one meeting is given: the grammar is
// LR(1); LR(1) has no conflict in the states with this one's items; none
// was found of up to so many lexemes; none was sought.
enum class unambiguousBy : std::uint8_t { lr1Grammar, lr1State, noneFound, notSought };

// What is said of a conflict, one record a thing, in the order said.
namespace said {

// The sentence of together[group] is parsed by each of its ways from one
// meeting: the grammar is ambiguous.
struct parsedBothWays {
    std::size_t group;
};
// Every way into the cell needs a symbol that derives no text.
struct unmet {};
// No sentence needs the way: each that takes it has a parse without it
// (alsoWithout holds one), or no parse that accepts takes it.
struct noneNeeds {
    std::size_t way;
};
// Undecided within the search's bound (alsoWithout: one that takes it but
// has a parse without it).
struct undecided {
    std::size_t way;
};
// The searches spent their bound before this way's.
struct boundSpent {
    std::size_t way;
    std::size_t bound;
};
// SLR(1)'s reduction alone: FOLLOW(lhs) holds the terminal, from the
// production `from` (-1: lhs can end a sentence), but in the state,
// reached by path from the start, LALR(1)'s lookahead is only ahead.
struct followAlone {
    std::size_t way;
    symbol lhs;
    symbol terminal;
    std::int32_t from;
    std::size_t state;
    std::vector<symbol> path;
    termSet ahead;
};
// LALR(1) merged the LR(1) states of the counterexample's merged, each
// bringing some of the cell's actions on the terminal; alone none is in
// conflict.
struct merged {
    symbol terminal;
};
// Each alternative of an LL(1) cell has a sentence of its own; the
// productions among them that are left-recursive, and those that begin
// with the terminal.
struct ll1OwnSentences {
    unambiguousBy by;
    std::int32_t longest;  // noneFound: of up to so many lexemes
    symbol nonterminal;
    symbol terminal;
    std::vector<std::size_t> recursive;
    std::vector<std::size_t> sharing;
};
// Each action of an LR cell has a sentence of its own; lr1Apart: LR(1)'s
// states tell them apart, else more than one lexeme ahead may be needed.
struct lrOwnSentences {
    unambiguousBy by;
    std::int32_t longest;
    bool lr1Apart;
};

}  // namespace said

using whyPart = std::variant<said::parsedBothWays, said::unmet, said::noneNeeds, said::undecided,
                             said::boundSpent, said::followAlone, said::merged,
                             said::ll1OwnSentences, said::lrOwnSentences>;

struct counterexample {
    bool sought = false;                             // past the cells the lab explains, it is not
    std::vector<std::optional<sentence>> sentences;  // per action, or alternative
    std::vector<wayEnd> ends;                        // per way, likewise
    bool ambiguous = false;
    // The ways one sentence is parsed by from one meeting, a group each,
    // with that sentence; a way's own is the one of the first group it is
    // in.
    std::vector<std::vector<std::size_t>> together;
    std::vector<terminals> togetherTexts;
    // Per way left undecided: a sentence that takes it, but has a parse
    // that does not.
    std::vector<std::optional<terminals>> alsoWithout;
    std::vector<whyPart> why;
    // LALR(1), where LR(1) has no conflict in a state with these items:
    // the LR(1) states merged into the cell that bring its actions, each
    // with the shortest sentence found that reaches it there and the
    // actions it brings (as the LALR(1) table spells them).
    std::vector<std::size_t> merged;
    std::vector<std::optional<terminals>> reaching;
    std::vector<std::vector<action>> brings;
};

// The counterexamples of an analysis's conflicts, in the order of its
// conflicts: LL(1)'s, and each LR table's by its lrClass. One past the
// cells the lab explains is not sought.
struct explanations {
    std::vector<counterexample> ll1;
    std::array<std::vector<counterexample>, lrClasses.size()> lr;
    std::size_t spent = 0;  // configurations the searches explored

    [[nodiscard]] const counterexample& of(lrClass table, std::size_t conflict) const {
        return lr[static_cast<std::size_t>(table)][conflict];
    }
};

// Every conflict of an analysis given its counterexample, its tables and
// their conflicts made; the searches share one bound between them, so that
// a grammar of many conflicts costs no more than a few searches that meet
// theirs, and explore never more than the bound.
explanations explainConflicts(const analysis& a, std::size_t bound = explainBudget);

}  // namespace grammar
