// What the recursive descent tells a watcher: a procedure entered, a test
// made, a terminal taken, a procedure left; and the test that decides the
// descent. Procedures are named by the number of their nonterminal in the
// grammar; parse, which requires the end after the whole S, by the
// augmented start's, 0. silentDescent is the watcher that does nothing.
#pragma once

#include "lexer/lexwatch.h"

#include <concepts>
#include <cstdint>

namespace callcheck {

inline constexpr std::uint32_t noSet = 0xFFFFFFFFU;

// A test of the current terminal: against a set (its number), or, where
// the grammar requires one terminal and the procedure tests it without a
// set, against that terminal.
struct descentTest {
    std::uint32_t procedure;
    std::uint32_t set;  // noSet for a required terminal
    std::int32_t term;  // the terminal required, where set is noSet
    bool hit;
    // A later alternative holds the terminal too: an LL(1) conflict, which
    // the first alternative settles (the lab's grammars; callcheck's has none).
    bool resolved = false;
};

// A watcher of the descent and of its lexer. The test that decides comes
// to decides instead of tested: a miss of the last set a procedure tests,
// which fails it and every procedure that called it, a required terminal
// that is not there, or parse's test for the end, which decides either way.
template <class watcher>
concept descentWatcher = lexer::lexWatcher<watcher> &&
    requires(watcher& w, std::uint32_t procedure, const descentTest& t, std::int32_t term,
             bool recognised) {
    w.enter(procedure);
    w.tested(t);
    w.took(term);
    w.left(procedure, recognised);
    w.decides(t);
};

struct silentDescent : lexer::silent {
    void enter(std::uint32_t /*procedure*/) const {}
    void tested(const descentTest& /*test*/) const {}
    void took(std::int32_t /*term*/) const {}
    void left(std::uint32_t /*procedure*/, bool /*recognised*/) const {}
    void decides(const descentTest& /*test*/) const {}
};

static_assert(descentWatcher<silentDescent>);

}  // namespace callcheck
