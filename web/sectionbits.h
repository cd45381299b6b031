// The bits of the second argument of the module's traces, which the page
// learns from traceVocabulary: the sections a trace shows, and how the
// descent runs where the engine's stack is too small for the watched one.
#pragma once

#include "exprtrace/events.h"

namespace web {

using exprtrace::section;

struct sectionBit {
    const char* name;
    section shows;
    int value;
};
inline constexpr sectionBit sectionBits[] = {
    {"lexemes", section::lexemes, 1}, {"walk", section::walk, 2},
    {"descent", section::descent, 4}, {"verdict", section::verdict, 8},
    {"shift", section::shift, 64},    {"ll1", section::ll1, 128},
};
inline constexpr int unwatchedBit = 16;
inline constexpr int skippedBit = 32;

inline exprtrace::options optionsOf(int shown) {
    exprtrace::options o;
    o.json = true;
    for (const sectionBit& b : sectionBits)
        if ((shown & b.value) != 0)
            o.show(b.shows);
    o.descent = (shown & skippedBit) != 0     ? exprtrace::descentWay::skipped
                : (shown & unwatchedBit) != 0 ? exprtrace::descentWay::unwatched
                                              : exprtrace::descentWay::watched;
    return o;
}

}  // namespace web
