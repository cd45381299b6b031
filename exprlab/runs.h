// runs: a text through the four techniques the lab derives from a grammar,
// each watched by the tracer's recorder and written as exprtrace writes its
// events; and for each what it would print, as its program does, or why it
// cannot run on this grammar: the descent, the walk and the table-driven
// LL(1) parse not on a left-recursive one, the shift-reduce parse not on a cyclic one; or, for
// the shift-reduce parse, where it stopped rather than reduce for ever; or
// where a guard or a limit of the lab's ended it (runguard.h).
#pragma once

#include "exprlab/labshift.h"

#include "exprtrace/events.h"
#include "exprtrace/output.h"
#include "exprtrace/recorder.h"
#include "exprtrace/vocabulary.h"

#include "grammar/analysis.h"
#include "grammar/limits.h"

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
};

// Writes the sections shown, with the vocabulary first in JSON; the
// shift-reduce parse runs on the table chosen, which the analysis must
// have made (it says why not where it could not).
// forced, where given, takes one conflict the shift-reduce parse meets
// another way, forcedLl1 one the LL(1) parse meets; each run takes at most
// mostSteps steps, and no more than a text of its length may take.
labRuns runText(const grammar::analysis& a, const exprtrace::vocabulary& words,
                const std::string& text, const exprtrace::options& shown, exprtrace::output& out,
                grammar::lrClass table = grammar::lrClass::slr1,
                std::optional<forcedChoice> forced = std::nullopt,
                std::uint64_t mostSteps = grammar::maxRunSteps,
                std::optional<forcedChoice> forcedLl1 = std::nullopt);

}  // namespace exprlab
