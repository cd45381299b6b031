// The lab's walk: tablecheck's walk over a syntax graph derived from a
// learner's grammar, with an explicit return stack, each pass one step as
// tablecheck counts them, reporting to a watcher as tablecheck's parser
// does. What a pass does is passOf's, as in tablecheck; only the choice
// sets come from the graph rather than from eleven of tablecheck's own.
// A guard ends a walk that would go round for ever (runguard.h).
#pragma once

#include "exprlab/runguard.h"

#include "tablecheck/graphdata.h"
#include "tablecheck/parser.h"
#include "tablecheck/walkwatch.h"

#include "grammar/lexicon/lexicon.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <cstdint>
#include <vector>

namespace exprlab {

template <tablecheck::walkWatcher watcher> class walkParser {
  public:
    walkParser(const tablecheck::graphData& graph, const grammar::lexicon& words, watcher w,
               std::uint64_t fuel)
        : g(graph), words(words), watch(w), guard(graph.size(), fuel) {}

    // 0 when the whole text is one start symbol, guardStopped where the
    // guard ended it (stopped() says why), else one of tablecheck's failure
    // codes.
    int parse(lexer::lexAnalyzer* source);
    std::int32_t steps() const { return stepCnt; }
    runStop stopped() const { return guard.why(); }

  private:
    const tablecheck::graphData& g;
    const grammar::lexicon& words;
    watcher watch;
    runGuard guard;
    std::vector<std::int32_t> stack;
    std::int32_t stepCnt = 0;

    // What a pass asks of the walk, and what it did, for the watcher.
    struct walker {
        walkParser& p;
        lexer::lexAnalyzer* source;
        std::int32_t term;
        int result = 0;
        bool hitNow = false;
        bool resolved = false;
        std::int32_t pushed = -1;
        std::int32_t popped = -1;
        std::int32_t required = tablecheck::noTerm;
        std::int32_t readNow = tablecheck::noTerm;

        bool hit(std::uint32_t state) {
            hitNow = grammar::holds(p.g.choices[state], term);
            // An LL(1) conflict: a later choice of the diagram holds the
            // terminal too.
            for (std::uint32_t later = state + 1;
                 hitNow && p.g.isChoice(later) && p.g.diagrams[later] == p.g.diagrams[state];
                 ++later)
                resolved = resolved || grammar::holds(p.g.choices[later], term);
            return hitNow;
        }
        bool read(std::int32_t terminal) {
            required = terminal;
            if (term != terminal) {
                result = tablecheck::wrongTerminal;
                return false;
            }
            term = readNow = p.words.terminalOf(source->getLexem(p.watch));
            result = term < 0 ? tablecheck::lexicalError : 0;
            return term >= 0;
        }
        void push(std::int32_t resume) {
            pushed = resume;
            p.stack.push_back(resume);
        }
        std::uint32_t pop() {
            if (p.stack.empty()) {
                result = term == lexer::termEnd ? 0 : tablecheck::textLeftOver;
                return tablecheck::stopped;
            }
            popped = p.stack.back();
            p.stack.pop_back();
            p.guard.dropped(p.stack.size());
            return static_cast<std::uint32_t>(popped);
        }
        tablecheck::walkStep step(std::uint32_t from, std::int32_t seen, std::uint32_t next,
                                  std::int32_t number) const {
            return {number, from, seen, hitNow, pushed, popped, next, required, readNow, resolved};
        }
    };
};

template <tablecheck::walkWatcher watcher>
int walkParser<watcher>::parse(lexer::lexAnalyzer* source) {
    const std::int32_t first = words.terminalOf(source->getLexem(watch));
    if (first < 0) {
        watch.decides(tablecheck::walkStep{0, tablecheck::outside, first, false, -1, -1,
                                           tablecheck::outside, tablecheck::noTerm,
                                           tablecheck::noTerm},
                      tablecheck::lexicalError);
        return tablecheck::lexicalError;
    }
    std::uint32_t state = g.starts.front().state;
    walker w{*this, source, first};
    while (true) {
        const std::uint32_t from = state;
        const std::int32_t seen = w.term;
        w.hitNow = false;
        w.resolved = false;
        w.pushed = w.popped = -1;
        w.required = w.readNow = tablecheck::noTerm;
        if (guard.stops(stack.size(), from))
            return guardStopped;
        state = tablecheck::passOf(g, from, g.entries[from], w);
        if (w.readNow != tablecheck::noTerm)
            guard.read();
        if (state == tablecheck::stopped) {
            watch.decides(w.step(from, seen, tablecheck::stopped, 0), w.result);
            return w.result;
        }
        if (state == tablecheck::outside) {
            watch.decides(w.step(from, seen, state, ++stepCnt), tablecheck::stateOutside);
            return tablecheck::stateOutside;
        }
        watch.step(w.step(from, seen, state, ++stepCnt));
    }
}

}  // namespace exprlab
