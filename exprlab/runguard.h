// runGuard: what ends a top-down run of a learner's grammar that would not
// end by itself, whatever the grammar. The walk, the descent and the LL(1)
// parse are refused on a grammar where a nonterminal the start reaches can
// call itself before a lexeme is read, so that none of them should loop;
// the guard does not lean on that argument. It stops a run that
//   - stands again where it stood since the last read, at the same place
//     (a state of the walk, a nonterminal entered or expanded) on a stack
//     that has not fallen below where it stood then: nothing below has
//     changed, the lexeme at hand has not, and from there the same moves
//     come round for ever. Every run that goes on for ever without reading
//     comes to such a place: of the moments the stack never again falls
//     below, two stand at the same place. This never fires on a run that
//     ends;
//   - has taken more steps than the lab's limit for a text of its length,
//     which only a grammar whose empty derivations branch at every level
//     can need;
//   - holds more entries on its stack than the lab keeps.
#pragma once

#include "grammar/limits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace exprlab {

enum class runStop : std::uint8_t { none, repeats, steps, depth };

// What a run the guard ended answers.
inline constexpr int guardStopped = 3;

class runGuard {
  public:
    // A run over so many places that may take so many steps
    // (grammar::runStepsFor a text's length, or fewer).
    runGuard(std::size_t places, std::uint64_t fuel) : standing(places, false), fuel(fuel) {}

    // A lexeme was read: the moves from here on may differ.
    void read() {
        for (const place& p : since)
            standing[p.where] = false;
        since.clear();
    }

    // The stack fell to height entries: what stood above no longer does.
    void dropped(std::size_t height) {
        while (!since.empty() && since.back().height > height) {
            standing[since.back().where] = false;
            since.pop_back();
        }
    }

    // The run takes a step at a place on a stack of height entries: true
    // where it must stop there, why() says why.
    bool stops(std::size_t height, std::size_t where) {
        dropped(height);
        if (standing[where])
            return stop(runStop::repeats);
        if (++taken > fuel)
            return stop(runStop::steps);
        if (height > grammar::maxRunDepth)
            return stop(runStop::depth);
        standing[where] = true;
        since.push_back({height, where});
        return false;
    }

    runStop why() const { return stopped; }

  private:
    struct place {
        std::size_t height;
        std::size_t where;
    };
    std::vector<bool> standing;  // per place, since the last read
    std::vector<place> since;    // heights ascending
    std::uint64_t fuel;
    std::uint64_t taken = 0;
    runStop stopped = runStop::none;

    bool stop(runStop why) {
        stopped = why;
        return true;
    }
};

}  // namespace exprlab
