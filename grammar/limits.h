// How large a grammar the lab takes. Each bound keeps every analysis of a
// grammar within it to a bounded time and memory; a grammar beyond one is
// refused with a sentence that names the bound.
#pragma once

#include <cstddef>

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
// The canonical LR(1) collection grows fastest; LR(0) and LALR(1) have at
// most as many states.
inline constexpr std::size_t maxLr1States = 4000;

}  // namespace grammar
