// The lab's shift-reduce parse: shiftcheck's parse over the SLR(1) table of
// a learner's grammar, whose cells may hold several actions. It resolves
// them as parser generators do by default: a shift over a reduction, and
// of two reductions the production written first; and it reports each
// resolution it used. Its stack of states lives on the heap.
#pragma once

#include "shiftcheck/shiftwatch.h"

#include "grammar/grammar.h"
#include "grammar/tables.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace exprlab {

// A cell of the table: its state and terminal.
using cell = std::pair<std::size_t, grammar::symbol>;

// The action a resolved cell takes: a shift first, then the accept, then
// the reduction by the production written first.
inline grammar::action resolve(const grammar::seq<grammar::action>& actions) {
    grammar::action best = actions[0];
    const auto rank = [](const grammar::action& a) {
        return a.kind == grammar::actionKind::shift    ? 0
               : a.kind == grammar::actionKind::accept ? 1
                                                       : 2;
    };
    for (const grammar::action& a : actions)
        if (rank(a) < rank(best) || (rank(a) == rank(best) && a.target < best.target))
            best = a;
    return best;
}

template <shiftcheck::shiftWatcher watcher> class shiftParser {
  public:
    shiftParser(const grammar::grammar& g, const grammar::parseTable& table, watcher w)
        : g(g), table(table), watch(w) {}

    // 0 when the whole text is one start symbol, else 1.
    int parse(lexer::lexAnalyzer* source);
    std::int32_t moves() const { return moveCnt; }
    // The cells in conflict the parse went through, in the order it met them.
    const std::vector<cell>& resolved() const { return used; }

  private:
    const grammar::grammar& g;
    const grammar::parseTable& table;
    watcher watch;
    lexer::wordList words;
    std::vector<std::int32_t> states;
    std::int32_t moveCnt = 0;
    std::vector<cell> used;

    std::int32_t read(lexer::lexAnalyzer* source) { return words.code(source->getLexem(watch)); }
    grammar::action actionAt(std::size_t state, std::int32_t term, bool& conflict) {
        conflict = false;
        if (term < 0 || table.at(state, term).empty())
            return {};
        const grammar::seq<grammar::action>& actions = table.at(state, term);
        conflict = actions.size() > 1;
        if (conflict && std::find(used.begin(), used.end(), cell{state, term}) == used.end())
            used.emplace_back(state, term);
        return resolve(actions);
    }
};

template <shiftcheck::shiftWatcher watcher>
int shiftParser<watcher>::parse(lexer::lexAnalyzer* source) {
    std::int32_t term = read(source);
    states.assign(1, 0);
    while (true) {
        const std::int32_t state = states.back();
        bool conflict = false;
        const grammar::action a = actionAt(static_cast<std::size_t>(state), term, conflict);
        if (a.kind == grammar::actionKind::shift) {
            states.push_back(a.target);
            const std::int32_t seen = term;
            term = read(source);
            watch.moved(shiftcheck::shiftStep{++moveCnt, state, seen, a, a.target, term, conflict});
        } else if (a.kind == grammar::actionKind::reduce) {
            const grammar::production& by = g.productions[static_cast<std::size_t>(a.target)];
            states.resize(states.size() - by.rhs.size());
            const std::int32_t next =
                table.go(static_cast<std::size_t>(states.back()), g.nonterminalIndex(by.lhs));
            states.push_back(next);
            watch.moved(shiftcheck::shiftStep{++moveCnt, state, term, a, next, -1, conflict});
        } else {
            watch.decides(shiftcheck::shiftStep{0, state, term, a, state, -1, conflict});
            return a.kind == grammar::actionKind::accept ? 0 : 1;
        }
    }
}

}  // namespace exprlab
