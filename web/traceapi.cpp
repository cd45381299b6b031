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

#include "grammar/notation/builtin.h"

#include "lexer/terminal.h"

#include "web/sectionbits.h"
#include "web/written.h"

#include <new>
#include <string>

namespace {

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
    return web::writtenBy(
        [&](exprtrace::output& out) { (void)exprtrace::trace(text, web::optionsOf(shown), out); });
}

// {"bits": {"lexemes": 1, ...}, "terminals": [names by code], "grammar":
// [{"symbol": "S", "alternatives": ["X Y"]}, ...]}, the terminals' names as
// the picture writes them; nullptr without memory.
extern "C" char* traceVocabulary() {
    try {
        exprtrace::jsonLine j;
        j.object().key("bits").object();
        for (const web::sectionBit& b : web::sectionBits)
            j.member(b.name, b.value);
        j.member("unwatched", web::unwatchedBit).member("skipped", web::skippedBit).close();
        j.key("terminals").array();
        for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
            j.value(exprtrace::termName(t));
        j.close();
        grammarRules(j);
        return web::released(j.done());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
