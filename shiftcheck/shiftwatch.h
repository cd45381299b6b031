// What the shift-reduce parse tells a watcher: each move, a shift or a
// reduction, in a state on a lookahead; and the action that decides the
// parse, the accept or the error. silentShift is the watcher that does
// nothing.
#pragma once

#include "grammar/lr/tables.h"

#include "lexer/lexwatch.h"

#include <concepts>
#include <cstdint>

namespace shiftcheck {

using grammar::action;
using grammar::actionKind;

struct shiftStep {
    std::int32_t number;    // the move's number; 0 for the accept and for the error, no moves
    std::int32_t state;     // the state on top of the stack
    std::int32_t term;      // the lookahead
    action taken;           // error too
    std::int32_t next;      // the state on top after it: the one shifted to, or the goto
    std::int32_t read;      // what a shift read next, or -1
    bool resolved = false;  // the cell held more actions, and this one was chosen
};

template <class watcher>
concept shiftWatcher = lexer::lexWatcher<watcher> && requires(watcher& w, const shiftStep& s) {
    w.moved(s);
    w.decides(s);
};

struct silentShift : lexer::silent {
    void moved(const shiftStep& /*move*/) const {}
    void decides(const shiftStep& /*action*/) const {}
};

static_assert(shiftWatcher<silentShift>);

}  // namespace shiftcheck
