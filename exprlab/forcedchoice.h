// forcedChoice: one conflict a run meets taken another way than the run
// would settle it by, for a run forked there: at the meeting-th cell in
// conflict it acts by (counted from 0), the cell's action-th way in its
// order (an action of an LR cell, a production of an LL(1) cell).
#pragma once

#include <cstddef>
#include <cstdint>

namespace exprlab {

struct forcedChoice {
    std::int32_t meeting = 0;
    std::size_t action = 0;
};

}  // namespace exprlab
