// The watcher contract, and silent, the watcher the programs run with.
// Every point at which a tracer watches the lexer or one of the parsers at
// work is a call on a watcher given to it as a template argument. The
// lexer's part of the contract is stated here; each parser states the rest
// beside its own events (tablecheck/walkwatch.h, callcheck/descentwatch.h,
// shiftcheck/shiftwatch.h).
// silent does nothing, for every part: its calls compile to nothing, so the
// programs pay nothing for being watchable.
#pragma once

#include "lexer/lexem.h"

#include <concepts>
#include <cstdint>

namespace lexer {

// The automaton: a lexeme begins at byte; each value read moves it from
// state to next (a state, or the lexeme's code), the value read standing at
// byte; the lexeme is made. The analyzer hands a lexeme out, its code
// rewritten.
template <class watcher>
concept lexWatcher = requires(watcher& w, std::int32_t n, const lexem& l) {
    w.lexStart(n);
    w.lexMove(n, n, n, n);
    w.lexEnd(l);
    w.lexeme(l);
};

struct silent {
    void lexStart(std::int32_t /*byte*/) const {}
    void lexMove(std::int32_t /*state*/, std::int32_t /*value*/, std::int32_t /*next*/,
                 std::int32_t /*byte*/) const {}
    void lexEnd(const lexem& /*made*/) const {}
    void lexeme(const lexem& /*handed*/) const {}

    // The table walk's events (tablecheck/walkwatch.h).
    void step(const auto& /*step*/) const {}
    void walkEnd(std::uint32_t /*state*/, int /*result*/) const {}

    // The recursive descent's events (callcheck/descentwatch.h).
    void enter(char /*procedure*/) const {}
    void tested(char /*procedure*/, std::uint32_t /*set*/, bool /*hit*/) const {}
    void needed(char /*procedure*/, std::int32_t /*term*/, bool /*hit*/) const {}
    void took(std::int32_t /*term*/) const {}
    void left(char /*procedure*/, bool /*recognised*/) const {}

    // The shift-reduce parse's events (shiftcheck/shiftwatch.h).
    void moved(const auto& /*step*/) const {}
};

static_assert(lexWatcher<silent>);

}  // namespace lexer
