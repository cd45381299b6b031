// traceText: the tracer as the page calls it. One call traces one text and
// answers the JSON Lines that exprtrace --json writes, in memory the caller
// releases with free(); the page asks for the verdict alone on texts too
// long to step through.
#include "exprtrace/explain.h"
#include "exprtrace/output.h"
#include "exprtrace/tracer.h"

#include "lexer/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Bits of the shown argument: exprtrace's options in their order, then how
// the descent runs where the engine's stack is too small for the watched
// one, then shiftcheck's moves.
enum shownBits : int {
    lexemesBit = 1,
    walkBit = 2,
    callsBit = 4,
    verdictBit = 8,
    unwatchedBit = 16,
    skippedBit = 32,
    shiftsBit = 64
};

exprtrace::options optionsOf(int shown) {
    using exprtrace::descentRun;
    const descentRun descent = (shown & skippedBit) != 0     ? descentRun::skipped
                               : (shown & unwatchedBit) != 0 ? descentRun::unwatched
                                                             : descentRun::watched;
    return {(shown & lexemesBit) != 0,
            (shown & walkBit) != 0,
            (shown & callsBit) != 0,
            (shown & verdictBit) != 0,
            true,
            descent,
            (shown & shiftsBit) != 0};
}

}  // namespace

// Answers nullptr when the memory for the trace could not be had.
extern "C" char* traceText(const char* text, int shown) {
    char* lines = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&lines, &size);
    if (memory == nullptr)
        return nullptr;
    bool complete = false;
    try {
        exprtrace::output out(memory);
        (void)exprtrace::trace(text, optionsOf(shown), out);
        complete = !out.failed();
    } catch (const std::bad_alloc&) {
    }
    complete = std::fclose(memory) == 0 && complete;
    if (complete)
        return lines;
    std::free(lines);
    return nullptr;
}

// The terminals' names as the picture writes them, a JSON array indexed by
// terminal code; nullptr without memory.
extern "C" char* terminalNames() {
    std::string names = "[";
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        names += (t == 0 ? "" : ", ") + exprtrace::jsonString(exprtrace::termName(t));
    names += "]";
    auto* copy = static_cast<char*>(std::malloc(names.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, names.c_str(), names.size() + 1);
    return copy;
}
