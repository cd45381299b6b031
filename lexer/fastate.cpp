#include "lexer/fastate.h"

#include "lexer/facodes.h"

#include <algorithm>
#include <utility>

namespace lexer {

faState::faState(std::int32_t slots)
    : targets(std::make_unique<std::int32_t[]>(std::max(slots, 0))),
      marks(std::make_unique<std::unique_ptr<faMark>[]>(std::max(slots, 0))),
      capacity(std::max(slots, 0)) {
    lookup.fill(faReject);
}

// A class that cannot be allocated is not turned into a default arc: that
// would quietly give the state a different language. The failure reaches the
// caller and the slot stays unused.
void faState::setArc(std::int32_t target, std::string chars) {
    if (arcCnt >= capacity)
        return;
    if (!chars.empty())
        marks[arcCnt] = std::make_unique<faMark>(std::move(chars));
    targets[arcCnt] = target;
    if (marks[arcCnt])
        claim(*marks[arcCnt], target);
    else
        fillDefault(target);
    ++arcCnt;
}

// A class arc wins over every default arc and over later class arcs.
void faState::claim(const faMark& mark, std::int32_t target) {
    for (std::int32_t i = 0; i <= mark.last; ++i) {
        const auto c = static_cast<unsigned char>(mark.chars[static_cast<std::size_t>(i)]);
        if (!byClass[c]) {
            byClass[c] = true;
            lookup[c] = target;
        }
    }
}

// A default arc takes every character no class arc holds; a later one wins.
void faState::fillDefault(std::int32_t target) {
    for (std::size_t c = 0; c < lookup.size(); ++c)
        if (!byClass[c])
            lookup[c] = target;
}

std::int32_t faState::getFinalState() const {
    for (std::int32_t i = 0; i < arcCnt; ++i)
        if (targets[i] < 0)
            return targets[i];
    return faReject;
}

}  // namespace lexer
