// What the shift-reduce parse tells a watcher: each action it takes in a
// state on a lookahead, and the end of the parse with its result.
#pragma once

#include "shiftcheck/slr.h"

#include "lexer/silent.h"

#include <concepts>
#include <cstdint>

namespace shiftcheck {

struct shiftStep {
    std::int32_t number;  // the move's number; 0 for the accept and for an error, no moves
    std::int32_t state;   // the state on top of the stack
    std::int32_t term;    // the lookahead
    action taken;         // error too
    std::int32_t next;    // the state on top after it: the one shifted to, or the goto
    std::int32_t read;    // what a shift read next, or -1
};

template <class watcher>
concept shiftWatcher = lexer::lexWatcher<watcher> && requires(watcher& w, const shiftStep& s) {
    w.moved(s);
};

static_assert(shiftWatcher<lexer::silent>);

}  // namespace shiftcheck
