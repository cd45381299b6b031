#include "lexer/fautomat.h"

#include "lexer/facodes.h"

#include <algorithm>
#include <utility>

namespace lexer {

fAutomat::fAutomat(std::int32_t stateCnt, textReader& reader)
    : states(static_cast<std::size_t>(std::max(stateCnt, 0))), input(&reader) {}

void fAutomat::setState(std::uint32_t index, std::unique_ptr<faState> state) {
    if (index < states.size())
        states[index] = std::move(state);
}

const faState* fAutomat::stateAt(std::int32_t index) const {
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < states.size() ? states[i].get() : nullptr;
}

// A state that was never installed acts as one without arcs: reject.
std::int32_t fAutomat::nextState(const faState* state, std::int32_t cur, std::int32_t value) {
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

// The characters that keep the automaton in its state would each be read,
// looked up and appended in turn; the reader hands them over as one run.
// Most lexemes have none, so the copy stays out of the loop.
[[gnu::noinline]] void fAutomat::takeRun(std::int32_t n) {
    accum.append(input->readRun(n), static_cast<std::size_t>(n));
}

// A run is taken only once a character has kept the automaton in its state:
// a lexeme of one character, the most common, costs no look ahead.
lexem fAutomat::getLexem() {
    std::int32_t cur = faEnd;
    std::int32_t value = endOfText;
    if (active) {
        const auto stateCnt = static_cast<std::int32_t>(states.size());
        const faState* state = stateAt(0);
        cur = 0;
        while (true) {
            value = input->read();
            const std::int32_t from = cur;
            cur = nextState(state, cur, value);
            if (cur < 0 || cur >= stateCnt || value < 0)
                break;
            accum.push_back(static_cast<char>(value));
            state = states[static_cast<std::size_t>(cur)].get();
            if (cur == from && state != nullptr)
                if (const std::int32_t n =
                        input->runLength([&](char c) { return state->getState(c) == from; }))
                    takeRun(n);
        }
    }
    if (inPushBackRange(cur))
        input->back(value);
    // Copied, not moved: the collected text is one buffer kept for every lexeme.
    lexem result(cur < 0 ? cur : faReject, accum);
    accum.clear();
    return result;
}

}  // namespace lexer
