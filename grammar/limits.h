// How large a grammar the lab takes. Each bound keeps every analysis of a
// grammar within it to a bounded time and memory; a grammar beyond one is
// refused with a sentence that names the bound.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grammar {

inline constexpr std::size_t maxTextBytes = 65536;
inline constexpr std::size_t maxNonterminals = 64;  // the augmented start not counted
inline constexpr std::size_t maxProductions = 256;  // the augmented start not counted
inline constexpr std::size_t maxAlternativeSymbols = 16;
inline constexpr std::size_t maxNameBytes = 32;
inline constexpr std::size_t maxWordBytes = 16;  // a quoted word's, its quotes left out
// The longest example the lab writes out, in lexemes: a grammar can make
// its shortest texts as long as two to the power of its nonterminals.
inline constexpr std::int32_t maxExampleLexemes = 1024;
// The most cells in conflict the lab explains, with an example and
// counterexamples, in the order it lists them (LL(1), LR(0), SLR(1),
// LALR(1), LR(1)); the others are listed with their actions alone. A grammar
// within the limits above can hold a hundred thousand, each a search:
// explained, they would take minutes and gigabytes and teach nothing the
// first thousand do not.
inline constexpr std::size_t maxExplainedCells = 1024;
// The canonical LR(1) collection grows fastest; LR(0) and LALR(1) have at
// most as many states.
inline constexpr std::size_t maxLr1States = 4000;

// The memory the lab may take on a grammar within the limits above, with
// any option and any text a command line carries: every bound below keeps
// a run or an analysis within it.
inline constexpr std::size_t maxMemoryBytes = std::size_t{512} << 20U;
inline constexpr std::size_t maxTextArgumentBytes = 131071;  // the longest argument Linux passes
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

}  // namespace grammar
