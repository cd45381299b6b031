// traceText: the tracer as the page calls it. One call traces one text and
// answers the JSON Lines that exprtrace --json writes, in memory the caller
// releases with free(); the page asks for the verdict alone on texts too
// long to step through. traceVocabulary tells the page once what it needs
// to ask and to read: the bits of traceText's second argument and the
// terminals' names.
#include "exprtrace/explain.h"
#include "exprtrace/jsonline.h"
#include "exprtrace/output.h"
#include "exprtrace/tracer.h"

#include "grammar/builtin.h"

#include "lexer/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

using exprtrace::section;

// The bits of the shown argument: a section each, then how the descent runs
// where the engine's stack is too small for the watched one.
struct sectionBit {
    const char* name;
    section shows;
    int value;
};
constexpr sectionBit sectionBits[] = {
    {"lexemes", section::lexemes, 1}, {"walk", section::walk, 2},
    {"descent", section::descent, 4}, {"verdict", section::verdict, 8},
    {"shift", section::shift, 64},
};
constexpr int unwatchedBit = 16;
constexpr int skippedBit = 32;

exprtrace::options optionsOf(int shown) {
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

// A copy the caller releases with free(); nullptr without memory.
char* released(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The grammar's rules as the page writes them, an alternative's symbols a
// blank apart, its empty one as nothing (the page writes ε: a trace's texts
// are bytes as Latin-1, which no Greek letter is).
void grammarRules(exprtrace::jsonLine& j) {
    const grammar::grammar g = grammar::builtin();
    j.key("grammar").array();
    for (grammar::symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        j.object().member("symbol", g.nameOf(n)).key("alternatives").array();
        for (const std::size_t p : g.alternativesOf(n)) {
            std::string alternative;
            for (const grammar::symbol s : g.productions[p].rhs)
                alternative += (alternative.empty() ? "" : " ") + std::string(g.nameOf(s));
            j.value(alternative);
        }
        j.close().close();
    }
    j.close();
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

// {"bits": {"lexemes": 1, ...}, "terminals": [names by code], "grammar":
// [{"symbol": "S", "alternatives": ["X Y"]}, ...]}, the terminals' names as
// the picture writes them; nullptr without memory.
extern "C" char* traceVocabulary() {
    try {
        exprtrace::jsonLine j;
        j.object().key("bits").object();
        for (const sectionBit& b : sectionBits)
            j.member(b.name, b.value);
        j.member("unwatched", unwatchedBit).member("skipped", skippedBit).close();
        j.key("terminals").array();
        for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
            j.value(exprtrace::termName(t));
        j.close();
        grammarRules(j);
        return released(j.done());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
