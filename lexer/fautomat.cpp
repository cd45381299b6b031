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
std::int32_t fAutomat::nextState(std::int32_t cur, std::int32_t value) {
    const faState* state = stateAt(cur);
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

lexem fAutomat::getLexem() {
    std::int32_t cur = faEnd;
    std::int32_t value = endOfText;
    const auto stateCnt = static_cast<std::int32_t>(states.size());
    if (active) {
        cur = 0;
        while (true) {
            value = input->read();
            cur = nextState(cur, value);
            if (cur < 0 || cur >= stateCnt || value < 0)
                break;
            accum.push_back(static_cast<char>(value));
        }
    }
    if (inPushBackRange(cur))
        input->back(value);
    lexem result;
    result.code = cur < 0 ? cur : faReject;
    result.lexText = std::move(accum);
    accum.clear();
    return result;
}

}  // namespace lexer
