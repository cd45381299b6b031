// The lab's table-driven LL(1) parse, the way textbooks show top-down
// parsing: a stack of grammar symbols, the end of the text at the bottom
// and the start symbol on top; at each step the terminal on top is matched
// against the one at hand and the next read, or the nonterminal on top is
// replaced by the right side of the production its LL(1) cell names (the
// first of a conflicting cell, as the descent takes it, said so). It
// accepts when the end is on top and at hand. It counts its steps as
// tablecheck counts its own: a match or an expansion, not the step that
// decides. Its stack lives on the heap, within the lab's limit on a run's
// stack, and a guard ends a parse that would expand for ever (runguard.h).
#pragma once

#include "exprlab/forcedchoice.h"
#include "exprlab/lastread.h"
#include "exprlab/runguard.h"

#include "grammar/lexicon/lexicon.h"
#include "grammar/notation/grammar.h"
#include "grammar/parse/ll1watch.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace exprlab {

// A cell of the LL(1) table: a nonterminal, a terminal.
using ll1Cell = std::pair<grammar::symbol, grammar::symbol>;

template <grammar::ll1Watcher watcher> class ll1Parser {
  public:
    ll1Parser(const grammar::grammar& g, const grammar::lexicon& words,
              const std::vector<grammar::termSet>& selections, watcher w, std::uint64_t fuel,
              std::optional<forcedChoice> forced = std::nullopt)
        : g(g), words(words), selections(selections), watch(w),
          guard(static_cast<std::size_t>(g.nonterminalCnt()), fuel), forced(forced) {
        for (grammar::symbol n = g.augmented(); n < g.symbolCnt(); ++n) {
            const auto list = g.alternativesOf(n);
            alternatives.emplace_back(list.begin(), list.end());
        }
    }

    // 0 when the whole text is one start symbol followed by the end,
    // guardStopped where the guard ended it (stopped() says why), else 1.
    int parse(lexer::lexAnalyzer* source) {
        return run([&] { return words.terminalOf(source->getLexem(watch)); });
    }
    // The same over the terminals next() hands out, the end last.
    template <class readT> int run(readT read);
    std::int32_t steps() const { return stepCnt; }
    runStop stopped() const { return guard.why(); }
    // The cells in conflict it expanded by, each once, in the order it met them.
    const std::vector<ll1Cell>& resolved() const { return used; }
    // Where it failed: the terminals it would have matched after the
    // lexeme it read last, each tried from the stack as it stood then.
    grammar::termSet expectedAfterRead() const;

  private:
    const grammar::grammar& g;
    const grammar::lexicon& words;
    const std::vector<grammar::termSet>& selections;
    watcher watch;
    runGuard guard;
    std::vector<std::vector<std::size_t>> alternatives;  // per nonterminal
    std::vector<grammar::symbol> stack;
    atLastRead<grammar::symbol> lastRead;
    std::int32_t stepCnt = 0;

    std::optional<forcedChoice> forced;
    std::int32_t meetings = 0;  // cells in conflict expanded by so far
    std::vector<ll1Cell> used;

    // The way-th production of the nonterminal's cell on the terminal, -1
    // none; and how many the cell holds.
    std::int32_t chosen(grammar::symbol n, std::int32_t term, std::size_t& held,
                        std::size_t way = 0) const {
        std::int32_t taken = -1;
        held = 0;
        for (const std::size_t p : alternatives[g.nonterminalIndex(n)])
            if (grammar::holds(selections[p], term) && held++ == way)
                taken = static_cast<std::int32_t>(p);
        return taken;
    }

    grammar::ll1Step step(std::int32_t term, grammar::ll1Action action) const {
        return {0, &stack, term, action};
    }
};

template <grammar::ll1Watcher watcher>
template <class readT>
int ll1Parser<watcher>::run(readT read) {
    std::int32_t term = read();
    stack.assign({lexer::termEnd, g.start()});
    lastRead.read(stack.size());
    while (true) {
        const grammar::symbol top = stack.back();
        grammar::ll1Step s = step(term, grammar::ll1Action::error);
        if (g.isTerminal(top)) {
            if (top != term) {
                watch.decides(s);
                return 1;
            }
            if (top == lexer::termEnd) {
                s.action = grammar::ll1Action::accept;
                watch.decides(s);
                return 0;
            }
            s.action = grammar::ll1Action::match;
            s.number = ++stepCnt;
            watch.stepped(s);
            stack.pop_back();
            term = read();
            guard.read();
            lastRead.read(stack.size());
            continue;
        }
        // Where the nonterminal on top stands, the stack below it.
        if (guard.stops(stack.size() - 1, g.nonterminalIndex(top)))
            return guardStopped;
        std::size_t held = 0;
        std::int32_t production = chosen(top, term, held);
        if (held == 0) {
            watch.decides(s);
            return 1;
        }
        // A fork takes another production of one cell in conflict.
        if (held > 1 && forced && forced->meeting == meetings++ && forced->action < held)
            production = chosen(top, term, held, forced->action);
        s.action = grammar::ll1Action::expand;
        s.number = ++stepCnt;
        s.production = production;
        s.resolved = held > 1;
        if (s.resolved && std::find(used.begin(), used.end(), ll1Cell{top, term}) == used.end())
            used.emplace_back(top, term);
        watch.stepped(s);
        lastRead.popping(stack);
        stack.pop_back();
        const grammar::seq<grammar::symbol>& rhs =
            g.productions[static_cast<std::size_t>(production)].rhs;
        for (std::size_t i = rhs.size(); i > 0; --i)
            stack.push_back(rhs[i - 1]);
    }
}

// Each terminal in turn, from the stack at the last read, expanded as the
// parse expands until a terminal is on top: the one it would match. The
// guard ends each try as it ends a run.
template <grammar::ll1Watcher watcher>
grammar::termSet ll1Parser<watcher>::expectedAfterRead() const {
    const std::vector<grammar::symbol> base = lastRead.stackOf(stack);
    grammar::termSet out = 0;
    for (grammar::symbol t = 0; t < g.terminalCount() && !base.empty(); ++t) {
        overlay<grammar::symbol> tried(base);
        runGuard bound(static_cast<std::size_t>(g.nonterminalCnt()), grammar::runStepsFor(0));
        while (!tried.empty() && !g.isTerminal(tried.top())) {
            const grammar::symbol top = tried.top();
            std::size_t held = 0;
            const std::int32_t production = chosen(top, t, held);
            if (held == 0 || bound.stops(tried.size() - 1, g.nonterminalIndex(top)))
                break;
            tried.pop();
            const grammar::seq<grammar::symbol>& rhs =
                g.productions[static_cast<std::size_t>(production)].rhs;
            for (std::size_t i = rhs.size(); i > 0; --i)
                tried.push(rhs[i - 1]);
        }
        if (!tried.empty() && tried.top() == t)
            out |= grammar::only(t);
    }
    return out;
}

}  // namespace exprlab
