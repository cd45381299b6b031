// What the table-driven LL(1) parse tells a watcher: each step, a terminal
// matched or a nonterminal expanded by the production its LL(1) cell
// names, with the stack of grammar symbols it stood on; and the step that
// decides the parse, the accept or the error. silentLL1 is the watcher
// that does nothing.
#pragma once

#include "grammar/notation/grammar.h"

#include "lexer/lexwatch.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace grammar {

enum class ll1Action : std::uint8_t { match, expand, accept, error };

struct ll1Step {
    std::int32_t number;               // the step's number; 0 for the accept and the error
    const std::vector<symbol>* stack;  // before the step, bottom first: the end, then symbols
    std::int32_t term;                 // the terminal at hand
    ll1Action action;
    std::int32_t production = -1;  // the one expanded by
    bool resolved = false;         // the cell held more productions, and this one was taken
};

template <class watcher>
concept ll1Watcher = lexer::lexWatcher<watcher> && requires(watcher& w, const ll1Step& s) {
    w.stepped(s);
    w.decides(s);
};

struct silentLL1 : lexer::silent {
    void stepped(const ll1Step& /*step*/) const {}
    void decides(const ll1Step& /*step*/) const {}
};

static_assert(ll1Watcher<silentLL1>);

}  // namespace grammar
