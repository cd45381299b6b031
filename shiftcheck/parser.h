// The bottom-up checker: a shift-reduce parse driven by the SLR(1) tables of
// slr.h. A stack of states on the heap, as deep as the text needs; the
// lookahead is the terminal getWordIndex gave, and a new one is read only
// on a shift. moveCnt counts the shifts and reductions made before the
// verdict; the accept is no move.
#pragma once

#include "shiftcheck/shiftwatch.h"
#include "shiftcheck/slr.h"

#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/terminal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shiftcheck {

template <shiftWatcher watcher> class parserWith {
  public:
    using watcherType = watcher;

    lexer::lexem curLexem;
    std::int32_t moveCnt = 0;
    std::vector<std::int32_t> stateStack;  // bottom first
    std::int32_t curTerm = 0;
    lexer::wordList words;
    [[no_unique_address]] watcher watch;

    // A watcher that keeps what it is told is given by reference:
    // parserWith<recorder&>.
    explicit parserWith(watcher w = {}) : watch(w) {}

    // 0 when the whole text is one expression, 1 otherwise.
    int parse(lexer::lexAnalyzer* lexSource);
    int getStatistic(int /*unused*/) const { return moveCnt; }
    int getWordIndex(lexer::lexAnalyzer* lexSource);

  private:
    std::int32_t top() const { return stateStack.back(); }
    // Pops the production's right side and pushes the state after its left.
    std::int32_t reduce(std::int32_t p) {
        const production& by = productions[static_cast<std::size_t>(p)];
        stateStack.resize(stateStack.size() - static_cast<std::size_t>(by.length));
        const auto after = static_cast<std::size_t>(by.lhs - symAccept);
        stateStack.push_back(tables.go[static_cast<std::size_t>(top())][after]);
        return top();
    }
};

using parser = parserWith<silentShift>;

template <shiftWatcher watcher>
[[gnu::noinline]] int parserWith<watcher>::getWordIndex(lexer::lexAnalyzer* lexSource) {
    curLexem = lexSource->getLexem(watch);
    return words.code(curLexem);
}

// A lexical error (a negative terminal) or a cell without an action ends
// the parse with an error; nothing is read after the verdict.
template <shiftWatcher watcher>
[[gnu::noinline]] int parserWith<watcher>::parse(lexer::lexAnalyzer* lexSource) {
    std::int32_t term = curTerm = getWordIndex(lexSource);
    stateStack.assign(1, 0);
    std::int32_t moves = moveCnt;
    int result = 1;
    while (true) {
        const std::int32_t state = top();
        const action a =
            term < 0 ? action{}
                     : tables.act[static_cast<std::size_t>(state)][static_cast<std::size_t>(term)];
        if (a.kind == actionKind::shift) {
            stateStack.push_back(a.target);
            const std::int32_t seen = term;
            term = getWordIndex(lexSource);
            watch.moved(shiftStep{++moves, state, seen, a, a.target, term});
        } else if (a.kind == actionKind::reduce) {
            const std::int32_t next = reduce(a.target);
            watch.moved(shiftStep{++moves, state, term, a, next, -1});
        } else {
            result = a.kind == actionKind::accept ? 0 : 1;
            watch.decides(shiftStep{0, state, term, a, state, -1});
            break;
        }
    }
    curTerm = term;
    moveCnt = moves;
    return result;
}

extern template class parserWith<silentShift>;

}  // namespace shiftcheck
