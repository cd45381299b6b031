// silent: the watcher the programs run with. Every point at which a tracer
// watches the lexer or one of the parsers at work is a call on a watcher
// given to it as a template argument; this one does nothing, and its calls
// compile to nothing, so the programs pay nothing for being watchable.
#pragma once

#include "lexer/lexem.h"

#include <cstdint>

namespace lexer {

struct silent {
    // The automaton: a lexeme begins at byte; each value read moves it from
    // state to next (a state, or the lexeme's code); the lexeme is made.
    void lexStart(std::int32_t /*byte*/) {}
    void lexMove(std::int32_t /*state*/, std::int32_t /*value*/, std::int32_t /*next*/,
                 std::int32_t /*byte*/) {}
    void lexEnd(const lexem& /*made*/) {}
    // The analyzer hands a lexeme out, its code rewritten.
    void lexeme(const lexem& /*handed*/) {}

    // The table walk: one step, and the end of the walk with its result and
    // the state whose pass decided it, which counts as no step (outside the
    // table when the first lexeme was already an error). pushed and popped
    // are -1 when nothing was.
    void step(std::int32_t /*number*/, std::uint32_t /*state*/, std::int32_t /*term*/, bool /*hit*/,
              std::int32_t /*pushed*/, std::int32_t /*popped*/, std::uint32_t /*next*/) {}
    void walkEnd(std::uint32_t /*state*/, int /*result*/) {}

    // The recursive descent: a procedure entered, a set tested (its index
    // in the parser's member order), a terminal required without a set (by
    // R, or by parse, named 'p'), a terminal taken, a procedure left.
    void enter(char /*procedure*/) {}
    void tested(char /*procedure*/, std::uint32_t /*set*/, bool /*hit*/) {}
    void needed(char /*procedure*/, std::int32_t /*term*/, bool /*hit*/) {}
    void took(std::int32_t /*term*/) {}
    void left(char /*procedure*/, bool /*recognised*/) {}
};

}  // namespace lexer
