// stateRange: the states of a table from one to another, for a reader that
// takes a table's rows a part at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace exprlab {

struct stateRange {
    std::size_t from = 0;
    std::size_t to = SIZE_MAX;  // all of them unless told
    [[nodiscard]] stateRange within(std::size_t states) const {
        return {std::min(from, states), std::min(to, states)};
    }
};

}  // namespace exprlab
