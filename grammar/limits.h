// Every bound of the lab, each with why it is what it is: how large a
// grammar it takes (a grammar beyond one is refused with a sentence that
// names it), how far each analysis, search and run goes, and what the page
// draws. Together they keep everything the lab does with a grammar within
// them to a bounded time and memory; a search or run that meets its bound
// says so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grammar {

// --- The grammar -----------------------------------------------------------

inline constexpr std::size_t maxTextBytes = 65536;
inline constexpr std::size_t maxNonterminals = 64;  // the augmented start not counted
inline constexpr std::size_t maxProductions = 256;  // the augmented start not counted
inline constexpr std::size_t maxAlternativeSymbols = 16;
inline constexpr std::size_t maxNameBytes = 32;
inline constexpr std::size_t maxWordBytes = 16;  // a quoted word's, its quotes left out
// The canonical LR(1) collection grows fastest; LR(0) and LALR(1) have at
// most as many states.
inline constexpr std::size_t maxLr1States = 4000;

// The memory the lab may take on a grammar within the limits above, with
// any option and any text a command line carries: every bound below keeps
// a run or an analysis within it.
inline constexpr std::size_t maxMemoryBytes = std::size_t{512} << 20U;
inline constexpr std::size_t maxTextArgumentBytes = 131071;  // the longest argument Linux passes

// --- Examples: the shortest text into each conflict ------------------------

// The longest example the lab writes out, in lexemes: a grammar can make
// its shortest texts as long as two to the power of its nonterminals.
inline constexpr std::int32_t maxExampleLexemes = 1024;
// How far the search for an example goes, in configurations, and how deep
// its stack: far beyond what a grammar within the limits needs for its
// shortest examples, whose stacks hold a few states a nesting.
inline constexpr std::size_t exampleSearchBudget = 20000;
inline constexpr std::size_t deepestExampleStack = 64;
// The ways into a state tried for its example, or for a loop's, shortest
// first: the paths of many LR(1) states of one core differ in their
// lookaheads, rarely in their length.
inline constexpr std::size_t waysTried = 8;

// --- Counterexamples: whole sentences for each way out of a conflict -------

// The most cells in conflict (for LR(0), states) the lab explains in each
// class, with an example and counterexamples, in the order it lists them;
// the others are listed with their actions alone. A grammar within the
// limits above can hold a hundred thousand, each a search: explained, they
// would take minutes and gigabytes and teach nothing the first thousand do
// not. Each class has its own, so that every class is explained, and
// LR(1)'s ambiguous sentences, found first, serve the others' conflicts.
inline constexpr std::size_t maxExplainedCells = 1024;
// The bound the searches of one analysis share: configurations explored;
// each conflict in turn may take an equal share of what is left.
inline constexpr std::size_t explainBudget = 1600000;
// How far each search goes: configurations explored. Far beyond what the
// shortest sentences of the shipped grammars and textbook ones need. Each
// search also takes what it explores from the budget above, and goes no
// further than that.
inline constexpr std::size_t sentenceBudget = 25000;
// What a first search for the shortest sentences may take, before one from
// the conflict's example is tried.
inline constexpr std::size_t quickSearch = 1500;
inline constexpr std::size_t bothWaysBudget = 10000;  // a conflict's, all its pairs of ways
// A sentence parsed two ways is sought no longer than this many lexemes
// more than the longest sentence of one way.
inline constexpr std::int32_t bothWaysLonger = 4;
// The shortest sentences found parsed two ways, kept for the conflicts
// after to try: a grammar's ambiguity shows in a few.
inline constexpr std::size_t ambiguousKept = 6;
// A stack deeper than this holds no shortest sentence of a grammar within
// the limits: only empty reductions repeated could build it.
inline constexpr std::int32_t deepestSentenceStack = 256;
// How many symbols an LL(1) stack may grow by between reads for each
// lexeme its growth owes, and once more: symbols that can vanish.
inline constexpr std::int32_t vanishingGrowth = 16;

// --- Transformations --------------------------------------------------------

// Past this many productions on the way, a transformation is refused: the
// grammar's own limit is far below, and an empty-production removal or a
// substitution can multiply them.
inline constexpr std::size_t workingProductions = 4096;

// --- The runs of a text ----------------------------------------------------

// The most steps a run of a technique takes on a text: far beyond the
// twenty or so a lexeme costs a textbook grammar, reached only where empty
// derivations branch at every level, which can cost two to the power of
// the nonterminals between two lexemes. So many per byte and a start,
// never more than the most in all.
inline constexpr std::uint64_t runStepsPerByte = 4096;
inline constexpr std::uint64_t maxRunSteps = std::uint64_t{1} << 26U;
constexpr std::uint64_t runStepsFor(std::size_t textBytes) {
    const std::uint64_t wanted = (textBytes + 16) * runStepsPerByte;
    return wanted < maxRunSteps ? wanted : maxRunSteps;
}
// The most steps of a run traced into memory, for the page to step
// through: some twenty times what the page's longest traced text (2048
// bytes) costs a textbook grammar, and events of a few megabytes.
inline constexpr std::uint64_t maxTracedSteps = std::uint64_t{1} << 16U;
// The most entries a run's stack holds: a few per lexeme of the longest
// text for any grammar that nests as texts do; 16 bytes an entry, with
// the copies the trace keeps, well within the memory above.
inline constexpr std::size_t maxRunDepth = std::size_t{1} << 22U;

// --- General parsing: Earley's chart, its trees, CYK -----------------------

// The most items and links an Earley chart holds: a set can hold every
// item of the grammar for every place before it, so that a chart of the
// longest text over the largest grammar could take billions; a textbook
// grammar takes some ten a lexeme. 24 bytes an item, 12 a link.
inline constexpr std::size_t maxEarleyWork = std::size_t{1} << 22U;
// The page keeps the chart it steps through, and takes fewer: a chart of
// so many makes some twenty megabytes of JSON.
inline constexpr std::size_t mostTracedEarleyWork = std::size_t{1} << 18U;
// The trees of a text are counted exactly up to this many; beyond, the
// count says "more than 10^15".
inline constexpr std::uint64_t mostCountedTrees = 1'000'000'000'000'000;
// The trees shown by default, and the most that may be asked for.
inline constexpr std::size_t shownTrees = 4;
inline constexpr std::size_t mostShownTrees = 256;
// The search for the trees in their order: the steps it takes, each a
// production tried or a place worked out; far beyond what the first trees
// of a textbook grammar's texts take.
inline constexpr std::size_t treeSearchWork = std::size_t{1} << 23U;
// The derivations of a tree are written where their forms hold at most so
// many symbols in all: a tree of n nodes makes some n forms of up to n
// symbols.
inline constexpr std::size_t mostDerivationSymbols = std::size_t{1} << 18U;
// The CYK table is filled for texts of at most so many lexemes (a table of
// n (n + 1) / 2 cells, each split tried: n cubed over six), and tries at
// most so many pairs of nonterminals in all.
inline constexpr std::size_t maxCykLexemes = 300;
inline constexpr std::size_t cykWork = std::size_t{1} << 27U;

// --- The page ----------------------------------------------------------------

// The most states of an automaton the page lays out: Graphviz takes
// seconds past it, and nobody reads the picture.
inline constexpr std::size_t mostDrawnStates = 150;
// Graphviz's time grows with the cube of a picture's arcs or so: 110
// arcs take a tenth of a second (an LR(0) automaton of eight binary
// operators), 210 a second, 500 twenty seconds. A picture of more arcs
// than the first bound is laid out only when asked for; of more than the
// second, not at all: its table shows it whole.
inline constexpr std::size_t mostLaidOutArcs = 200;
inline constexpr std::size_t mostDrawnArcs = 600;
// The longest line of the analysis, or of the tables, the page takes
// whole: a grammar within the limits can fill hundreds of megabytes with
// its conflicts and its rows, more than a browser holds. Past it, the page
// takes each class's conflicts that the lab explains, and the tables' rows
// as they come into view. Five times the tables of the bench's largest
// shape (a ladder of 577 LR(0) states: 6 MB), which the page takes whole.
inline constexpr std::size_t mostWholeLineBytes = std::size_t{32} << 20U;

}  // namespace grammar
