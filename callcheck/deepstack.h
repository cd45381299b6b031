// parseDeep: the recursive check on the stack its text needs. The procedures
// recurse once per nesting level, and the longest argument the system passes
// nests far deeper than a default (or a shrunken) stack holds. A scan of the
// text counts the characters that can open a level, the running build's
// probes say what a level costs, and the check runs on the caller's stack
// where its limit leaves room for that, and on a thread with just that stack
// otherwise.
#pragma once

#include "callcheck/parser.h"
#include "callcheck/stackmeter.h"

#include "driver/stackroom.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace callcheck {

// The characters that may open a level of the recursion.
inline constexpr std::string_view levelChars = "(-+*/";

// What the recursion of this build costs, as measured by probes.
struct levelCosts {
    std::size_t base = 0;      // below the caller, besides the levels
    std::size_t perLevel = 0;  // one character that opens a level, at most
    unsigned opening = 0;      // bit i: levelChars[i] opens a level here

    bool opens(char c) const {
        const std::size_t i = levelChars.find(c);
        return i != std::string_view::npos && (opening >> i & 1U) != 0;
    }
};

// Checks a probe text on the meter's thread and answers the stack the parse
// alone took: set up first, then the meter reset, the parse, the meter read.
using probeCheck = std::function<std::size_t(const stackMeter& meter, const std::string& text)>;

// Measures the costs with probe texts of two depths, all on one thread of
// the meter's, or on the caller's stack where no thread can be had and room,
// what that stack has left, is enough. Answers 0, or the errno value that
// kept the thread from starting.
int measureLevels(const probeCheck& check, levelCosts& costs, std::size_t room = 0);

// How often each of levelChars stands in text, of length bytes.
using levelCounts = std::array<std::size_t, levelChars.size()>;
levelCounts countLevelChars(const char* text, std::size_t length);

// Stack a check of a text with these counts needs with these costs, the
// room for what the probes do not exercise included.
std::size_t stackNeed(const levelCounts& counts, const levelCosts& costs);

// The probes of a parser of type P: one reader, analyzer and parser, set up
// once on the meter's thread and pointed at each probe text in turn, since
// setting them up costs more than a probe. The parser's watcher is one made
// from nothing, which keeps nothing: a watcher held by reference is a null
// one of its type.
template <class P> class prober {
  public:
    std::size_t operator()(const stackMeter& meter, const std::string& text) {
        reader = lexer::textReader(text.c_str());
        analyzer.fa->active = true;
        analyzer.fa->accum.clear();
        const std::int32_t lexemes = lexer::lCnt;
        meter.reset();
        checker.parse(&analyzer);
        const std::size_t used = meter.used();
        lexer::lCnt = lexemes;  // a probe is no part of the check being counted
        return used;
    }

  private:
    lexer::textReader reader{""};
    lexer::lexAnalyzer analyzer{reader};
    std::remove_reference_t<typename P::watcherType> quiet{};
    P checker{quiet};
};

struct deepResult {
    int result = 1;              // what parse answered, once it ran
    int error = 0;               // 0, or the errno value that kept it from running
    std::size_t stackBytes = 0;  // the stack it ran on, or would have needed
    bool measured = false;       // stackBytes comes from probes, not from the generous bound
};

// run() over text, on a stack deep enough for a check with the stack
// behaviour of callcheck's parser; room is what the caller's stack has left,
// and probe measures a probe text when that may be too little. A failure to
// get such a stack comes back as a value; run then never ran.
deepResult checkDeep(const char* text, std::size_t room, const std::function<int()>& run,
                     const probeCheck& probe);

// p.parse(source) over text, measured with probes of p's own type: a
// watched parser takes the stack its watching costs. The probes are set up
// only if they run.
template <class P>
deepResult parseDeep(P& p, lexer::lexAnalyzer* source, const char* text, std::size_t room) {
    std::optional<prober<P>> probes;
    const auto probe = [&](const stackMeter& meter, const std::string& probeText) {
        if (!probes)
            probes.emplace();
        return (*probes)(meter, probeText);
    };
    return checkDeep(
        text, room, [&] { return p.parse(source); }, probe);
}
template <class P> deepResult parseDeep(P& p, lexer::lexAnalyzer* source, const char* text) {
    return parseDeep(p, source, text, driver::callerRoom());
}

}  // namespace callcheck
