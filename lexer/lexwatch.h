// How the lexer is watched. Every point at which a tracer watches the
// lexer at work is a call on a watcher given to it as a template argument;
// each parser adds its own hooks beside its own events, with their own
// defaults (tablecheck/walkwatch.h, callcheck/descentwatch.h,
// shiftcheck/shiftwatch.h). silent does nothing: its calls compile to
// nothing, so the programs pay nothing for being watchable.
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
};

static_assert(lexWatcher<silent>);

}  // namespace lexer
