// The lab's shift-reduce parse: shiftcheck's parse over the SLR(1) table of
// a learner's grammar, whose cells may hold several actions. It resolves
// them as parser generators do by default: a shift over a reduction, and
// of two reductions the production written first; and it reports each
// resolution it used. A resolved table can reduce for ever without reading
// (left recursion hidden behind an empty nonterminal): the parse stops
// where the guard says it has begun to, marking that move as the one that
// decides. Its stack of states lives on the heap, within the lab's limit on
// a run's stack, and its moves within the lab's limit on a run's steps
// (runguard.h).
#pragma once

#include "exprlab/forcedchoice.h"
#include "exprlab/lastread.h"
#include "exprlab/runguard.h"

#include "shiftcheck/shiftwatch.h"

#include "grammar/lexicon/lexicon.h"
#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/parse/loopguard.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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

// Where a parse began to reduce for ever: after how many moves, the state
// the last of them was made in, its lookahead and the production it
// reduced by.
struct endlessLoop {
    std::int32_t moves;
    std::int32_t state;
    grammar::symbol terminal;
    std::int32_t production;
};

// 2: the parse stopped, reducing for ever.
inline constexpr int reducesForEver = 2;

template <shiftcheck::shiftWatcher watcher> class shiftParser {
  public:
    shiftParser(const grammar::grammar& g, const grammar::lexicon& words,
                const grammar::parseTable& table, watcher w, std::uint64_t fuel,
                std::optional<forcedChoice> forced = std::nullopt)
        : g(g), words(words), table(table), watch(w), forced(forced), fuel(fuel) {}

    // 0 when the whole text is one start symbol, 1 when it is not,
    // reducesForEver, or guardStopped where it met a limit of the lab's
    // (stopped() says which).
    int parse(lexer::lexAnalyzer* source) {
        return run([&] { return words.terminalOf(source->getLexem(watch)); });
    }
    // The same over terminals that next() hands out one at a time.
    template <class readT> int run(readT next);
    std::int32_t moves() const { return moveCnt; }
    // The cells in conflict the parse went through, in the order it met them.
    const std::vector<cell>& resolved() const { return used; }
    const std::optional<endlessLoop>& loops() const { return endless; }
    runStop stopped() const { return limit; }
    // Where it failed: the terminals it would have shifted after the
    // lexeme it shifted last, each tried from the stack as it stood then,
    // rather than those the state it failed in acts on after reductions.
    grammar::termSet expectedAfterShift() const;

  private:
    const grammar::grammar& g;
    const grammar::lexicon& words;
    const grammar::parseTable& table;
    watcher watch;
    std::vector<std::int32_t> states;
    atLastRead<std::int32_t> lastShift;
    std::int32_t moveCnt = 0;
    std::vector<cell> used;
    std::optional<endlessLoop> endless;
    std::optional<forcedChoice> forced;
    std::int32_t meetings = 0;  // cells in conflict acted by so far
    std::uint64_t fuel;
    runStop limit = runStop::none;

    // Whether a limit of the lab's ends the parse before its next move.
    bool limited() {
        if (static_cast<std::uint64_t>(moveCnt) >= fuel)
            limit = runStop::steps;
        else if (states.size() > grammar::maxRunDepth)
            limit = runStop::depth;
        return limit != runStop::none;
    }

    grammar::action actionAt(std::size_t state, std::int32_t term, bool& conflict) {
        conflict = false;
        if (term < 0 || table.at(state, term).empty())
            return {};
        const grammar::seq<grammar::action>& actions = table.at(state, term);
        conflict = actions.size() > 1;
        if (!conflict)
            return actions[0];
        if (std::find(used.begin(), used.end(), cell{state, term}) == used.end())
            used.emplace_back(state, term);
        if (forced && forced->meeting == meetings++ && forced->action < actions.size())
            return actions[forced->action];
        return resolve(actions);
    }
};

template <shiftcheck::shiftWatcher watcher>
template <class readT>
int shiftParser<watcher>::run(readT next) {
    std::int32_t term = next();
    states.assign(1, 0);
    lastShift.read(1);
    grammar::loopGuard guard(table.states, table.nonterminals, 1);
    while (true) {
        if (limited())
            return guardStopped;
        const std::int32_t state = states.back();
        bool conflict = false;
        const grammar::action a = actionAt(static_cast<std::size_t>(state), term, conflict);
        if (a.kind == grammar::actionKind::shift) {
            states.push_back(a.target);
            lastShift.read(states.size());
            guard.shifted(states.size(), a.target);
            const std::int32_t seen = term;
            term = next();
            watch.moved(shiftcheck::shiftStep{++moveCnt, state, seen, a, a.target, term, conflict});
        } else if (a.kind == grammar::actionKind::reduce) {
            const auto [uncovered, lhs, to] = grammar::reduceOn(
                g, table, states, static_cast<std::size_t>(a.target),
                [&](const std::vector<std::int32_t>& s) { lastShift.popping(s); });
            const shiftcheck::shiftStep step{++moveCnt, state, term, a, to, -1, conflict};
            // A table made from the grammar always has the goto; one that
            // had none could not go on.
            if (to < 0) {
                watch.decides(step);
                return 1;
            }
            if (guard.reduced(states.size() - 1, uncovered, lhs, to)) {
                endless = endlessLoop{moveCnt, state, term, a.target};
                watch.decides(step);
                return reducesForEver;
            }
            watch.moved(step);
        } else {
            watch.decides(shiftcheck::shiftStep{0, state, term, a, state, -1, conflict});
            return a.kind == grammar::actionKind::accept ? 0 : 1;
        }
    }
}

// Each terminal in turn, from the stack at the last shift, reduced as the
// resolved table reduces until it shifts, accepts or fails; a loop of
// reductions, or one past the steps of a short run, ends a try.
template <shiftcheck::shiftWatcher watcher>
grammar::termSet shiftParser<watcher>::expectedAfterShift() const {
    const std::vector<std::int32_t> base = lastShift.stackOf(states);
    grammar::termSet out = 0;
    for (grammar::symbol t = 0; t < g.terminalCount() && !base.empty(); ++t) {
        overlay<std::int32_t> tried(base);
        grammar::loopGuard round(table.states, table.nonterminals, tried.size());
        for (std::uint64_t n = 0; n < grammar::runStepsFor(0); ++n) {
            const grammar::seq<grammar::action>& cell =
                table.at(static_cast<std::size_t>(tried.top()), t);
            const grammar::action a = cell.empty() ? grammar::action{} : resolve(cell);
            if (a.kind == grammar::actionKind::shift || a.kind == grammar::actionKind::accept)
                out |= grammar::only(t);
            if (a.kind != grammar::actionKind::reduce)
                break;
            const auto [uncovered, lhs, to] =
                grammar::reduceOn(g, table, tried, static_cast<std::size_t>(a.target));
            if (to < 0)
                break;
            if (round.reduced(tried.size() - 1, uncovered, lhs, to))
                break;
        }
    }
    return out;
}

}  // namespace exprlab
