// The lab's descent: a procedure per nonterminal, derived from a learner's
// grammar, that tests its alternatives' selection sets in the grammar's
// order and takes the first that holds the current terminal, failing when
// none does; a terminal further into the chosen alternative that is not
// there fails it; after the start symbol, the end of the text must follow.
// It counts in cCnt as callcheck does: an entry 2, each alternative tested
// after the first 1. The procedures' calls live on a stack of frames on the
// heap, not on the machine's: a text nests as deep as the lab's limit on a
// run's stack, and a guard ends a descent that would call itself for ever
// (runguard.h).
#pragma once

#include "exprlab/runguard.h"

#include "callcheck/descentwatch.h"
#include "callcheck/parser.h"

#include "grammar/lexicon/lexicon.h"
#include "grammar/notation/grammar.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <cstdint>
#include <vector>

namespace exprlab {

template <callcheck::descentWatcher watcher> class descentParser {
  public:
    descentParser(const grammar::grammar& g, const grammar::lexicon& words,
                  const std::vector<grammar::termSet>& selections, watcher w, std::uint64_t fuel)
        : g(g), words(words), selections(selections), watch(w),
          guard(static_cast<std::size_t>(g.nonterminalCnt()), fuel) {
        for (grammar::symbol n = g.augmented(); n < g.symbolCnt(); ++n) {
            const auto list = g.alternativesOf(n);
            alternatives.emplace_back(list.begin(), list.end());
        }
    }

    // 0 when the whole text is one start symbol followed by the end,
    // guardStopped where the guard ended it (stopped() says why), else 1.
    int parse(lexer::lexAnalyzer* source);
    runStop stopped() const { return guard.why(); }

  private:
    const grammar::grammar& g;
    const grammar::lexicon& words;
    const std::vector<grammar::termSet>& selections;
    watcher watch;
    runGuard guard;
    std::vector<std::vector<std::size_t>> alternatives;  // per nonterminal
    lexer::lexAnalyzer* lexSource = nullptr;
    std::int32_t curTerm = 0;

    // A procedure at work: its alternative once chosen, and how far in.
    struct frame {
        grammar::symbol nonterminal;
        std::int32_t production = -1;
        std::size_t at = 0;
    };
    std::vector<frame> frames;

    std::uint32_t procedureOf(grammar::symbol n) const {
        return static_cast<std::uint32_t>(g.nonterminalIndex(n));
    }
    void read() {
        curTerm = words.terminalOf(lexSource->getLexem(watch));
        guard.read();
    }
    // Whether the guard lets the procedure be entered.
    bool enter(grammar::symbol n) {
        if (guard.stops(frames.size() + 1, g.nonterminalIndex(n)))
            return false;
        callcheck::cCnt += 2;
        watch.enter(procedureOf(n));
        frames.push_back({n});
        return true;
    }
    bool choose(frame& f);
    bool goOn(frame& f);
};

// The first alternative whose set holds the terminal; a miss of the last
// decides the descent.
template <callcheck::descentWatcher watcher> bool descentParser<watcher>::choose(frame& f) {
    const std::vector<std::size_t>& list = alternatives[g.nonterminalIndex(f.nonterminal)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        callcheck::cCnt += i > 0 ? 1 : 0;
        const bool hit = grammar::holds(selections[list[i]], curTerm);
        callcheck::descentTest t{procedureOf(f.nonterminal),
                                 static_cast<std::uint32_t>(list[i] - 1), lexer::termEnd, hit};
        // An LL(1) conflict: a later alternative holds the terminal too.
        for (std::size_t later = i + 1; hit && later < list.size(); ++later)
            t.resolved = t.resolved || grammar::holds(selections[list[later]], curTerm);
        if (!hit && i + 1 == list.size()) {
            watch.decides(t);
            return false;
        }
        watch.tested(t);
        if (hit) {
            f.production = static_cast<std::int32_t>(list[i]);
            return true;
        }
    }
    return false;
}

// The next symbol of the chosen alternative: a terminal taken (required,
// but where the alternative's set has just tested it), a nonterminal's
// procedure called; at its end the procedure returns.
template <callcheck::descentWatcher watcher> bool descentParser<watcher>::goOn(frame& f) {
    const grammar::production& by = g.productions[static_cast<std::size_t>(f.production)];
    if (f.at == by.rhs.size()) {
        watch.left(procedureOf(f.nonterminal), true);
        frames.pop_back();
        guard.dropped(frames.size());
        return true;
    }
    const grammar::symbol x = by.rhs[f.at++];
    if (!g.isTerminal(x))
        return enter(x);
    if (f.at > 1) {
        const callcheck::descentTest t{procedureOf(f.nonterminal), callcheck::noSet, x,
                                       curTerm == x};
        if (!t.hit) {
            watch.decides(t);
            return false;
        }
        watch.tested(t);
    }
    watch.took(curTerm);
    read();
    return true;
}

template <callcheck::descentWatcher watcher>
int descentParser<watcher>::parse(lexer::lexAnalyzer* source) {
    lexSource = source;
    callcheck::cCnt = 0;
    read();
    bool going = enter(g.start());
    while (going && !frames.empty()) {
        frame& f = frames.back();
        going = f.production < 0 ? choose(f) : goOn(f);
    }
    if (guard.why() != runStop::none)
        return guardStopped;
    if (!going) {
        for (; !frames.empty(); frames.pop_back())
            watch.left(procedureOf(frames.back().nonterminal), false);
        return 1;
    }
    const bool ended = curTerm == lexer::termEnd;
    watch.decides(
        callcheck::descentTest{callcheck::procParse, callcheck::noSet, lexer::termEnd, ended});
    return ended ? 0 : 1;
}

}  // namespace exprlab
