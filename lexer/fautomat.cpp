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

// The characters that keep the automaton in its state would each be read,
// looked up and appended in turn; the reader hands them over as one run.
// Most lexemes have none, so the copy stays out of the loop.
[[gnu::noinline]] void fAutomat::takeRun(std::int32_t n) {
    accum.append(input->readRun(n), static_cast<std::size_t>(n));
}

}  // namespace lexer
