#include "fastate.h"

#include "facodes.h"

#include <algorithm>
#include <utility>

namespace lexer {

faState::faState(std::int32_t slots)
    : targets(std::make_unique<std::int32_t[]>(std::max(slots, 0))),
      marks(std::make_unique<std::unique_ptr<faMark>[]>(std::max(slots, 0))),
      capacity(std::max(slots, 0)) {}

// A class that cannot be allocated is not turned into a default arc: that
// would quietly give the state a different language. The failure reaches the
// caller and the slot stays unused.
void faState::setArc(std::int32_t target, std::string chars) {
    if (arcCnt >= capacity)
        return;
    if (!chars.empty())
        marks[arcCnt] = std::make_unique<faMark>(std::move(chars));
    targets[arcCnt] = target;
    ++arcCnt;
}

std::int32_t faState::getState(char c) const {
    std::int32_t answer = faReject;
    for (std::int32_t i = 0; i < arcCnt; ++i) {
        if (!marks[i])
            answer = targets[i];
        else if (marks[i]->charInMark(c))
            return targets[i];
    }
    return answer;
}

std::int32_t faState::getFinalState() const {
    for (std::int32_t i = 0; i < arcCnt; ++i)
        if (targets[i] < 0)
            return targets[i];
    return faReject;
}

}  // namespace lexer
