// The table-driven checker: one loop walks the syntax graph of syntaxgraph.h,
// keeping the states to resume at on an explicit return stack instead of
// recursing, and counts its steps.
#pragma once

#include "tablecheck/syntaxgraph.h"
#include "tablecheck/walkwatch.h"
#include "tablecheck/wtstack.h"

#include "lexer/bitset.h"
#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/setlookup.h"
#include "lexer/terminal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tablecheck {

// What parse answers besides 0 (well-formed).
inline constexpr int lexicalError = static_cast<int>(0x80000001U);
inline constexpr int stateOutside = static_cast<int>(0x80000002U);   // a choice failed
inline constexpr int wrongTerminal = static_cast<int>(0x80000003U);  // ")" never came
inline constexpr int textLeftOver = static_cast<int>(0x80000004U);   // ")" without "("

// The parser with a watcher (walkwatch.h) that it and its lexer report to;
// the programs' parser has the silent one. A watcher that keeps what it is
// told is given by reference: parserWith<recorder&>.
template <walkWatcher watcher> class parserWith {
  public:
    using watcherType = watcher;

    lexer::lexem curLexem;
    std::int32_t stepCnt = 0;
    WTStack<int> retStack;
    std::int32_t curTerm = 0;
    std::uint32_t curState = 0;  // unsigned, so a failed choice (-1) lies beyond the table
    std::int32_t curEntry = 0;
    std::array<std::unique_ptr<lexer::BitSet>, choiceCnt> choiceSets;
    const std::int32_t* table;
    std::uint32_t tableSize;
    lexer::wordList words;
    lexer::setLookup choiceHits;  // derived from choiceSets, for the walk
    [[no_unique_address]] watcher watch;

    explicit parserWith(watcher w = {});

    // 0 when the whole text is one expression, else one of the codes above.
    int parse(lexer::lexAnalyzer* lexSource);
    int getStatistic(int /*unused*/) const { return stepCnt; }
    int getWordIndex(lexer::lexAnalyzer* lexSource);

  private:
    struct walker;
};

using parser = parserWith<silentWalk>;

// What the walk does in a pass (passOf): tests the current terminal, reads,
// pushes and pops. Where the walk stands lives here, in locals of parse,
// while it runs, so that nothing the return stack stores can make the
// compiler load it again.
template <walkWatcher watcher> struct parserWith<watcher>::walker {
    parserWith& p;
    lexer::lexAnalyzer* source;
    std::int32_t term;
    std::uint32_t hits;  // the choice sets that hold term, a bit each
    int result = 0;
    // What the pass did, for the watcher.
    bool hitNow = false;
    std::int32_t pushed = -1;
    std::int32_t popped = -1;
    std::int32_t required = noTerm;
    std::int32_t readNow = noTerm;

    void startPass() {
        hitNow = false;
        pushed = popped = -1;
        required = readNow = noTerm;
    }
    bool hit(std::uint32_t state) {
        hitNow = (hits >> state & 1U) != 0;
        return hitNow;
    }
    bool read(std::int32_t terminal) {
        required = terminal;
        if (term != terminal) {
            result = wrongTerminal;
            return false;
        }
        term = readNow = p.getWordIndex(source);
        if (term < 0) {
            result = lexicalError;
            return false;
        }
        hits = p.choiceHits.of(term);
        return true;
    }
    void push(std::int32_t resume) {
        pushed = resume;
        p.retStack.push(resume);
    }
    std::uint32_t pop() {
        if (p.retStack.size() == 0) {
            result = term == lexer::termEnd ? 0 : textLeftOver;
            return stopped;
        }
        popped = p.retStack.pop();
        const auto resume = static_cast<std::uint32_t>(popped);
        // Only states of the table are pushed (every call's resume state lies
        // in it): said, so that no test of a popped state is made for it.
        if (resume >= stopped)
            __builtin_unreachable();
        return resume;
    }
};

template <walkWatcher watcher>
parserWith<watcher>::parserWith(watcher w)
    : table(st.data()), tableSize(static_cast<std::uint32_t>(st.size())), watch(w) {
    for (std::size_t k = 0; k < choiceSets.size(); ++k) {
        choiceSets[k] = std::make_unique<lexer::BitSet>(lexer::terminalCnt);
        for (const std::int32_t member : choiceMembers[k])
            if (member != noTerm)
                choiceSets[k]->set(member);
    }
    choiceHits = lexer::setLookup(choiceSets);
}

// Out of line, like parse, so that a profile tells the lexer's share of the
// work from the walk's.
template <walkWatcher watcher>
[[gnu::noinline]] int parserWith<watcher>::getWordIndex(lexer::lexAnalyzer* lexSource) {
    curLexem = lexSource->getLexem(watch);
    return words.code(curLexem);
}

// One pass of the loop is one step: a load of the entry, a test of its flags
// and a branch; a choice tests one bit. Where the walk stands lives in locals
// while it runs, so that nothing the return stack stores can make the
// compiler load it again, and in the members once it has ended. Kept out of
// its caller: inlined there, its loop would share registers with the set-up
// around it and reload what it keeps in them.
template <walkWatcher watcher>
[[gnu::noinline]] int parserWith<watcher>::parse(lexer::lexAnalyzer* lexSource) {
    std::int32_t term = curTerm = getWordIndex(lexSource);
    if (term < 0) {
        watch.decides(walkStep{0, outside, term, false, -1, -1, outside, noTerm, noTerm},
                      lexicalError);
        return lexicalError;
    }
    walker w{*this, lexSource, term, choiceHits.of(term)};
    std::uint32_t state = 0;
    std::int32_t entry = 0;
    std::int32_t steps = stepCnt;
    const std::int32_t* const entries = table;
    while (true) {
        const std::uint32_t from = state;
        const std::int32_t seen = w.term;
        entry = entries[state];
        w.startPass();
        state = passOf(tableGraph{}, from, entry, w);
        // Both ways out lie at the top of the range: one test a step.
        if (state >= stopped) {
            if (state == stopped) {
                state = from;
                watch.decides(walkStep{0, from, seen, false, w.pushed, w.popped, stopped,
                                       w.required, w.readNow},
                              w.result);
                break;
            }
            // A failed choice is a step; the pass after it would fail.
            w.result = stateOutside;
            watch.decides(walkStep{++steps, from, seen, false, -1, -1, state, noTerm, noTerm},
                          w.result);
            break;
        }
        watch.step(walkStep{++steps, from, seen, w.hitNow, w.pushed, w.popped, state, w.required,
                            w.readNow});
    }
    const int result = w.result;
    term = w.term;
    curState = state;
    curEntry = entry;
    curTerm = term;
    stepCnt = steps;
    return result;
}

// The programs' parser is compiled once, with the rest of the parser's code.
extern template class parserWith<silentWalk>;

}  // namespace tablecheck
