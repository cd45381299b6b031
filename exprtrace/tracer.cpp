/*
 * Runs one text through the walk, the recursive descent and the shift-reduce parse, in that order,
 * and gathers their figures in a summary while the recorder has their events written. One recorder
 * serves all the runs and is begun anew by each, so what it knows of a stop must be taken before
 * the next run starts. Whether a section is shown decides what is written, not whether the walk
 * and the shift-reduce parse are run.
 */
#include "exprtrace/tracer.h"

#include "exprtrace/explain.h"
#include "exprtrace/reason.h"
#include "exprtrace/recorder.h"
#include "exprtrace/sections.h"
#include "exprtrace/vocabulary.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/printout.h"
#include "shiftcheck/parser.h"
#include "shiftcheck/printout.h"
#include "tablecheck/parser.h"
#include "tablecheck/printout.h"

#include "lexer/lexanalyzer.h"

namespace exprtrace {

namespace {

// The lexemes around the stop, and what would have been accepted there, as
// the reasons are told from them.
stopContext contextOf(const recorder& rec, const std::vector<std::int32_t>& expected) {
    // Taken from the recorder as the walk left it; before means something only when hasBefore is
    // true.
    stopContext at;
    at.found = rec.current();
    at.hasBefore = rec.hasPrevious();
    at.before = rec.previous();
    at.open = rec.openBefore();
    at.innermostOpen = rec.innermostOpen();
    at.expected = termsOf(expected);
    return at;
}

// Where and why the walk stopped on a malformed text.
void stopOf(const std::string& text, const recorder& rec, summary& sum) {
    // The expected terminals come first, since the context is built with them and the reason is
    // classified from the context.
    sum.expected = rec.walkExpected();
    const stopContext at = contextOf(rec, sum.expected);
    const reason r = classify(at);
    sum.walkStop = at.found.from;
    sum.foundLexeme = at.found;
    sum.found = std::string(bytesOf(at.found, text));
    sum.reason = reasonName(r);
    sum.why = sentence(r, at, text);
}

void descentFigures(const callcheck::deepResult& r, std::int32_t lexemes, summary& sum) {
    sum.stackError = r.error;
    sum.stackBytes = r.stackBytes;
    sum.stackMeasured = r.measured;
    // The descent did not run: descentRan and the figures below keep their initial values, and
    // readers must check for that.
    if (r.error != 0)
        return;
    sum.descentRan = true;
    sum.callResult = r.result;
    sum.lexemes = lexemes;
    // The count is a variable of callcheck's namespace, not of the parser, so it is read here
    // before another descent can change it.
    sum.cCnt = callcheck::cCnt;
    sum.callOutput = callcheck::printed(sum.callResult, sum.lexemes, sum.cCnt);
}

using watchedWalk = tablecheck::parserWith<recorder&>;
using watchedDescent = callcheck::parserWith<recorder&>;
using watchedShift = shiftcheck::parserWith<recorder&>;

void walkRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
             summary& sum) {
    std::int32_t steps = 0;
    sum.tableResult =
        runSection(section::walk, text, rec, forms, shown, [&](lexer::lexAnalyzer& a) {
            // The parser lives only as long as this call, so its step count is carried out through
            // steps; runSection passes on just the result and the number of lexemes.
            watchedWalk walker(rec);
            const int result = walker.parse(&a);
            steps = walker.getStatistic(0);
            return result;
        }).first;
    sum.steps = steps;
    sum.tableOutput = tablecheck::printed(sum.tableResult, steps);
    // Must precede the later runs, which would overwrite the lexemes and the stack that the reason
    // is told from.
    if (sum.tableResult != 0)
        stopOf(text, rec, sum);
    if (shown.shows(section::walk))
        forms.write(walkEndEvent{sum.tableResult, sum.steps, sum.tableOutput, ""});
}

// The descent runs on the stack its text needs, measured as for callcheck;
// watched, or as callcheck runs it, which takes less stack a level.
template <class parserT>
void descentRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
                summary& sum, parserT make) {
    const auto [r, lexemes] =
        runSection(section::descent, text, rec, forms, shown, [&](lexer::lexAnalyzer& a) {
            auto descent = make();
            return callcheck::parseDeep(descent, &a, text.c_str());
        });
    descentFigures(r, lexemes, sum);
    // An unwatched parser reports nothing to the recorder, whose current lexeme then says nothing
    // of where it stopped; the place is given for a watched one only.
    if (shown.descent == descentWay::watched && sum.descentRan && sum.callResult != 0)
        sum.callStop = rec.current().from;
    if (shown.shows(section::descent) && sum.descentRan)
        forms.write(descentEndEvent{sum.callResult, sum.lexemes, sum.cCnt, sum.callOutput, ""});
}

void descentRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
                summary& sum) {
    // For any other way no descent is run, and the summary keeps no figures of one.
    if (shown.descent == descentWay::watched)
        descentRun(text, rec, forms, shown, sum, [&] { return watchedDescent(rec); });
    else if (shown.descent == descentWay::unwatched)
        descentRun(text, rec, forms, shown, sum, [] { return callcheck::parser(); });
}

// Its figures are always in the summary, and where it stopped: the parse is
// watched whether or not its moves are shown.
void shiftRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
              summary& sum) {
    std::int32_t moves = 0;
    sum.shiftResult =
        runSection(section::shift, text, rec, forms, shown, [&](lexer::lexAnalyzer& a) {
            watchedShift parser(rec);
            const int result = parser.parse(&a);
            moves = parser.getStatistic(0);
            return result;
        }).first;
    sum.moves = moves;
    sum.shiftOutput = shiftcheck::printed(sum.shiftResult, moves);
    // The recorder still stands at the lexeme the shift-reduce parse failed on, as no run has
    // begun since.
    if (sum.shiftResult != 0)
        sum.shiftStop = rec.current().from;
    if (shown.shows(section::shift))
        forms.write(shiftEndEvent{sum.shiftResult, sum.moves, sum.shiftOutput, ""});
}

}  // namespace

void lexemesSection(const std::string& text, recorder& rec, writer& forms, const options& shown) {
    runSection(section::lexemes, text, rec, forms, shown, [&](lexer::lexAnalyzer& a) {
        // The loop needs no body: the recorder, handed to getLexem, reports each lexeme as it is
        // made. The 0 returned is only there because runSection expects an answer.
        while (a.getLexem(rec).code != lexer::termEnd) {
        }
        return 0;
    });
}

summary trace(const std::string& text, const options& shown, output& out) {
    const vocabulary& words = programsVocabulary();
    summary sum;
    sum.textBytes = static_cast<std::int32_t>(text.size());
    // Declared before the recorder, which keeps a pointer to it, so that it is destroyed after it.
    writer forms(text, words, shown.json, out);
    recorder rec(text, words, shown, forms);
    forms.write(openingEvent{});
    // This run yields no figures, so it is skipped when not shown, unlike the walk and the
    // shift-reduce parse.
    if (shown.shows(section::lexemes))
        lexemesSection(text, rec, forms, shown);
    walkRun(text, rec, forms, shown, sum);
    descentRun(text, rec, forms, shown, sum);
    shiftRun(text, rec, forms, shown, sum);
    // Without the descent's figures there is no verdict and no closing summary event; the caller
    // learns of it from stackError in what is returned.
    if (sum.stackError != 0)
        return sum;
    if (shown.shows(section::verdict)) {
        forms.write(headingEvent{section::verdict});
        forms.write(verdictEvent{sum});
    }
    if (shown.json)
        forms.write(summaryEvent{sum});
    return sum;
}

summary summarize(const std::string& text) {
    // The events go to an output made with a null pointer. Asking for the verdict alone spares the
    // pass over the lexemes, while the parses still fill in the summary.
    output none(nullptr);
    return trace(text, options::of({section::verdict}, true), none);
}

}  // namespace exprtrace
