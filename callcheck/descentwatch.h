// What the recursive descent tells a watcher: a procedure entered, a set
// tested (its index in setTable), a terminal required without a set (by R,
// or by parse, named 'p'), a terminal taken, a procedure left.
#pragma once

#include "lexer/silent.h"

#include <concepts>
#include <cstdint>

namespace callcheck {

template <class watcher>
concept descentWatcher = lexer::lexWatcher<watcher> &&
    requires(watcher& w, char procedure, std::uint32_t set, std::int32_t term, bool hit) {
    w.enter(procedure);
    w.tested(procedure, set, hit);
    w.needed(procedure, term, hit);
    w.took(term);
    w.left(procedure, hit);
};

static_assert(descentWatcher<lexer::silent>);

}  // namespace callcheck
