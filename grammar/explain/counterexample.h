// Each conflict explained by whole sentences: for each way out of its cell
// (an action, an alternative) the shortest sentence found that needs it,
// with its tree: every parse of it meets the cell and takes that way at
// some meeting. Where a sentence is parsed two ways from one meeting, that
// one for each, the grammar ambiguous, and which ways together. And why,
// in a sentence a learner reads: the ambiguity; the member of FOLLOW that
// alone put an SLR(1) reduction in the cell, where LALR(1)'s lookahead
// lacks it; the LR(1) states LALR(1) merged into a cell where none of them
// is in conflict, with a sentence that reaches each; or why a way has no
// sentence: none needs it, none meets the cell, or the search's bound came
// before an answer (whether a sentence exists is undecidable in general).
#pragma once

#include "grammar/explain/sentences.h"

#include <optional>
#include <string>
#include <vector>

namespace grammar {

struct analysis;
struct ll1Conflict;
struct cellConflict;

// How the search for a way's sentence ended: with one that needs it; with
// one parsed both this way and another from one meeting; knowing that none
// needs it; knowing that no sentence meets the cell at all; undecided at
// its bound; or never begun, the bound spent before.
enum class wayEnd : std::uint8_t { found, none, bounded, unsought, ambiguous, unmet };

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
    std::string why;
    // LALR(1), where LR(1) has no conflict in a state with these items:
    // the LR(1) states merged into the cell that bring its actions, each
    // with the shortest sentence found that reaches it there.
    std::vector<std::size_t> merged;
    std::vector<std::optional<terminals>> reaching;
};

// Every conflict of an analysis given its counterexample, its tables and
// their conflicts made; the searches share one bound between them, so that
// a grammar of many conflicts costs no more than a few searches that meet
// theirs. Answers the configurations the searches explored, never more
// than the bound.
std::size_t explainConflicts(analysis& a, std::size_t bound = explainBudget);

}  // namespace grammar
