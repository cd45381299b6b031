// runs: a text through the techniques the lab derives from a grammar, a
// row each, each watched by the tracer's recorder and written as exprtrace
// writes its events; and for each what it would print, as its program
// does, or why it cannot run on this grammar: the descent, the walk and the
// table-driven LL(1) parse not on a left-recursive one, the shift-reduce
// parse not on a cyclic one; or, for the shift-reduce parse, where it
// stopped rather than reduce for ever; or where a guard or a limit of the
// lab's ended it (runguard.h). Beside them, the general parsers, which take
// any grammar (general.h).
#pragma once

#include "exprlab/general.h"
#include "exprlab/labll1.h"
#include "exprlab/labshift.h"

#include "exprtrace/events.h"
#include "exprtrace/output.h"
#include "exprtrace/recorder.h"
#include "exprtrace/vocabulary.h"

#include "grammar/analysis.h"
#include "grammar/limits.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace exprlab {

struct outcome {
    std::optional<std::string> output;  // what it would print
    std::string refused;                // why it did not run
    std::optional<endlessLoop> loops;   // where it stopped instead
    runStop stopped = runStop::none;    // or which guard or limit stopped it
    std::string stops;                  // and why
    // Where it failed: the terminals it would have taken after the lexeme
    // it read last, as the run worked them out.
    std::optional<grammar::termSet> expected;
    // Where it decided that the text fails, and what it tested there.
    std::optional<exprtrace::recorder::failed> stop;
};

struct labRuns {
    outcome descent;
    outcome ll1;
    outcome walk;
    outcome shift;
    std::vector<cell> resolved;  // the conflicts the shift-reduce parse resolved
    grammar::lrClass table = grammar::lrClass::slr1;  // the one it ran on
    std::vector<ll1Cell> ll1Resolved;  // the LL(1) cells in conflict the LL(1) parse met
    // What the grammar itself makes of the text: the general parsers'.
    generalRuns general;
};

// What a run of a technique is given: the grammar's analysis, the text and
// how it is watched and written, the steps it may take, the table the
// shift-reduce parse runs on, the conflicts a fork takes another way, and
// where the shift-reduce parse notes those its table resolved.
struct runContext {
    const grammar::analysis& a;
    const exprtrace::vocabulary& words;
    const std::string& text;
    exprtrace::recorder& rec;
    exprtrace::writer& forms;
    const exprtrace::options& shown;
    std::uint64_t fuel;
    grammar::lrClass table;
    std::optional<forcedChoice> forced;     // of the shift-reduce parse
    std::optional<forcedChoice> forcedLl1;  // of the LL(1) parse
    std::vector<cell>& resolved;
    std::vector<ll1Cell>& ll1Resolved;
};

outcome walkRun(const runContext& c);
outcome descentRun(const runContext& c);
outcome ll1Run(const runContext& c);
outcome shiftRun(const runContext& c);

// The techniques as rows, in the order they run, which is the order the
// text lists them in: the key the JSON names each by, its name in a
// sentence, its outcome among the runs, and its run, which says why it
// refuses a grammar it cannot run on. A technique is a row.
struct techniqueRow {
    const char* key;
    const char* name;
    outcome labRuns::*result;
    outcome (*run)(const runContext&);
};

inline constexpr std::array<techniqueRow, 4> techniques{{
    {"walk", "walk", &labRuns::walk, walkRun},
    {"descent", "descent", &labRuns::descent, descentRun},
    {"ll1", "LL(1) parse", &labRuns::ll1, ll1Run},
    {"shift", "shift-reduce parse", &labRuns::shift, shiftRun},
}};

// Writes the sections shown, with the vocabulary first in JSON; the
// shift-reduce parse runs on the table chosen, which the analysis must
// have made (it says why not where it could not).
// forced, where given, takes one conflict the shift-reduce parse meets
// another way, forcedLl1 one the LL(1) parse meets; each run takes at most
// mostSteps steps, and no more than a text of its length may take. The
// general parsers run beside them, as general asks.
labRuns runText(const grammar::analysis& a, const exprtrace::vocabulary& words,
                const std::string& text, const exprtrace::options& shown, exprtrace::output& out,
                grammar::lrClass table = grammar::lrClass::slr1,
                std::optional<forcedChoice> forced = std::nullopt,
                std::uint64_t mostSteps = grammar::maxRunSteps,
                std::optional<forcedChoice> forcedLl1 = std::nullopt,
                const generalOptions& general = {});

}  // namespace exprlab
