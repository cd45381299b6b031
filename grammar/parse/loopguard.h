// loopGuard: tells when a shift-reduce parse has begun to reduce for ever.
// Between two reads the parse only reduces, and each of its moves depends
// on the state on top, the lookahead and, for a reduction, the state its
// right side uncovers, with the nonterminal it then pushes. Once it stands
// again where it stood since the last read (the same state on top, or the
// same state uncovered before the same nonterminal) on a stack that has not
// dropped below where it stood then, nothing below that place has changed,
// and from there the same moves repeat for ever. Every parse that reduces
// for ever comes to such a place: of the places the stack never again
// drops below, two hold the same state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grammar {

class loopGuard {
  public:
    // A parse over an automaton of states and nonterminals, on a stack of
    // height states (the first state alone: 1).
    loopGuard(std::size_t states, std::size_t nonterminals, std::size_t height)
        : nonterminals(nonterminals), standing(states * (nonterminals + 1), false) {
        stood(height, 0);
    }

    // A shift read a lexeme: what stood before is forgotten.
    void shifted(std::size_t height, std::int32_t top) {
        for (const place& p : since)
            standing[p.where] = false;
        since.clear();
        stood(height, static_cast<std::size_t>(top));
    }

    // A reduction popped its right side down to height, uncovering a
    // state, and pushed the goto on the nonterminal (counted from 0):
    // whether the parse now reduces for ever.
    bool reduced(std::size_t height, std::int32_t uncovered, std::size_t nonterminal,
                 std::int32_t top) {
        while (!since.empty() && since.back().height > height) {
            standing[since.back().where] = false;
            since.pop_back();
        }
        const std::size_t entry =
            states() + static_cast<std::size_t>(uncovered) * nonterminals + nonterminal;
        if (standing[entry] || standing[static_cast<std::size_t>(top)])
            return true;
        stood(height, entry);
        stood(height + 1, static_cast<std::size_t>(top));
        return false;
    }

  private:
    struct place {
        std::size_t height;
        std::size_t where;  // a state, or after the states a state and a nonterminal
    };
    std::size_t nonterminals;
    std::vector<bool> standing;
    std::vector<place> since;  // heights ascending

    std::size_t states() const { return standing.size() / (nonterminals + 1); }
    void stood(std::size_t height, std::size_t where) {
        standing[where] = true;
        since.push_back({height, where});
    }
};

}  // namespace grammar
