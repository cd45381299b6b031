// What the table walk tells a watcher: each step, with what it read and the
// terminal it required, and the end of the walk with its result and the
// state whose pass decided it.
#pragma once

#include "lexer/silent.h"

#include <concepts>
#include <cstdint>

namespace tablecheck {

// One step of the walk. -1 where nothing was pushed, popped, required or
// read.
struct walkStep {
    std::int32_t number;
    std::uint32_t state;
    std::int32_t term;  // the terminal the step looks at
    bool hit;           // a choice: the terminal is in its set
    std::int32_t pushed;
    std::int32_t popped;
    std::uint32_t next;     // outside the table when a choice failed
    std::int32_t required;  // the terminal the state requires, where it reads
    std::int32_t read;      // the terminal that read gave
};

// A watcher of the walk and of its lexer. walkEnd's state is the one whose
// pass ended the walk without counting as a step, outside the table when
// the first lexeme was already an error or a choice failed.
template <class watcher>
concept walkWatcher = lexer::lexWatcher<watcher> &&
    requires(watcher& w, const walkStep& s, std::uint32_t state, int result) {
    w.step(s);
    w.walkEnd(state, result);
};

static_assert(walkWatcher<lexer::silent>);

}  // namespace tablecheck
