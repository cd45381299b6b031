// What the table walk tells a watcher: each step, with what it read and the
// terminal it required, and the pass that decides the walk, with its
// result. silentWalk is the watcher that does nothing.
#pragma once

#include "lexer/lexwatch.h"

#include <concepts>
#include <cstdint>

namespace tablecheck {

// One pass of the walk. -1 where nothing was pushed, popped, required or
// read.
struct walkStep {
    std::int32_t number;  // the step's number; 0 for a pass the walk does not count
    std::uint32_t state;  // outside the table when the first lexeme was already an error
    std::int32_t term;    // the terminal the pass looks at
    bool hit;             // a choice: the terminal is in its set
    std::int32_t pushed;
    std::int32_t popped;
    std::uint32_t next;     // outside the table when a choice failed
    std::int32_t required;  // the terminal the state requires, where it reads
    std::int32_t read;      // the terminal that read gave
    // A choice that hit, where a later one of its diagram holds the terminal
    // too: an LL(1) conflict, which the first settles (the lab's graphs;
    // tablecheck's has none).
    bool resolved = false;
};

// A watcher of the walk and of its lexer. Every pass that goes on is a
// step; the one that decides, with the walk's result, comes to decides
// instead: a failed choice, a counted step, or the pass the walk does not
// count, which a return with the stack empty, a terminal state that meets
// another terminal or a read that meets a rejected character makes.
template <class watcher>
concept walkWatcher = lexer::lexWatcher<watcher> &&
    requires(watcher& w, const walkStep& s, int result) {
    w.step(s);
    w.decides(s, result);
};

struct silentWalk : lexer::silent {
    void step(const walkStep& /*step*/) const {}
    void decides(const walkStep& /*pass*/, int /*result*/) const {}
};

static_assert(walkWatcher<silentWalk>);

}  // namespace tablecheck
