// fAutomat: a deterministic finite automaton configured from outside as a
// graph of faState objects. Each getLexem starts in state 0, follows arcs
// while it collects characters, and stops at a final code; the character that
// stopped it goes back to the reader when the code asks for that.
#pragma once

#include "lexer/facodes.h"
#include "lexer/fastate.h"
#include "lexer/lexem.h"
#include "lexer/lexwatch.h"
#include "lexer/textreader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexer {

class fAutomat {
  public:
    std::vector<std::unique_ptr<faState>> states;  // owned; null until installed
    textReader* input;
    lexString accum;     // the characters of the lexeme under way
    bool active = true;  // cleared for good when the reader reports the end

    fAutomat(std::int32_t stateCnt, textReader& reader);

    // An index out of range drops the state. A replaced state is released.
    void setState(std::uint32_t index, std::unique_ptr<faState> state);
    lexem getLexem() {
        silent quiet;
        return getLexem(quiet);
    }
    // The same, reporting each move to a watcher (lexer/lexwatch.h).
    template <lexWatcher watcher> lexem getLexem(watcher& watch);

  private:
    std::int32_t nextState(const faState* state, std::int32_t cur, std::int32_t value);
    void takeRun(std::int32_t n);
    const faState* stateAt(std::int32_t index) const {
        const auto i = static_cast<std::size_t>(index);
        return index >= 0 && i < states.size() ? states[i].get() : nullptr;
    }
    template <lexWatcher watcher> void watchRun(watcher& watch, std::int32_t state, std::int32_t n);
};

// A state that was never installed acts as one without arcs: reject.
inline std::int32_t fAutomat::nextState(const faState* state, std::int32_t cur,
                                        std::int32_t value) {
    if (value == endOfText) {
        active = false;
        if (cur == 0)
            return faEnd;
        return state ? state->getFinalState() : faReject;
    }
    if (!state)
        return faReject;
    const std::int32_t next = state->getState(static_cast<char>(value));
    return next == faEnd && cur == 0 ? faReject : next;
}

// A run is taken only once a character has kept the automaton in its state:
// a lexeme of one character, the most common, costs no look ahead.
template <lexWatcher watcher> lexem fAutomat::getLexem(watcher& watch) {
    std::int32_t cur = faEnd;
    std::int32_t value = endOfText;
    if (active) {
        watch.lexStart(input->at());
        const auto stateCnt = static_cast<std::int32_t>(states.size());
        const faState* state = stateAt(0);
        cur = 0;
        while (true) {
            value = input->read();
            const std::int32_t from = cur;
            cur = nextState(state, cur, value);
            watch.lexMove(from, value, cur, input->at() - 1);
            if (cur < 0 || cur >= stateCnt || value < 0)
                break;
            accum.push_back(static_cast<char>(value));
            state = states[static_cast<std::size_t>(cur)].get();
            if (cur == from && state != nullptr)
                if (const std::int32_t n =
                        input->runLength([&](char c) { return state->getState(c) == from; })) {
                    watchRun(watch, cur, n);
                    takeRun(n);
                }
        }
    }
    if (inPushBackRange(cur))
        input->back(value);
    // Copied, not moved: the collected text is one buffer kept for every lexeme.
    lexem result(cur < 0 ? cur : faReject, accum);
    accum.clear();
    watch.lexEnd(result);
    return result;
}

// Each character of a run is a move from the state to itself.
template <lexWatcher watcher>
void fAutomat::watchRun(watcher& watch, std::int32_t state, std::int32_t n) {
    const std::int32_t from = input->at();
    for (std::int32_t i = 0; i < n; ++i)
        watch.lexMove(state, static_cast<std::int8_t>(input->srcText[from + i]), state, from + i);
}

}  // namespace lexer
