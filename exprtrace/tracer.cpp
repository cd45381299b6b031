#include "exprtrace/tracer.h"

#include "exprtrace/reason.h"
#include "exprtrace/watch.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "callcheck/printout.h"
#include "shiftcheck/parser.h"
#include "shiftcheck/printout.h"
#include "tablecheck/parser.h"
#include "tablecheck/printout.h"

#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

namespace exprtrace {

namespace {

using tracedWalk = tablecheck::parserWith<watch>;
using tracedDescent = callcheck::parserWith<watch>;
using tracedShifts = shiftcheck::parserWith<watch>;

void lexemesRun(const std::string& text, recorder& rec) {
    rec.begin(pass::lexemes);
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    const watch w{&rec};
    while (analyzer.getLexem(w).code != lexer::termEnd) {
    }
}

// The lexemes around the stop, as the reasons are told from them.
stopContext contextOf(const recorder& rec) {
    stopContext at;
    at.found = rec.current();
    at.hasBefore = rec.hasPrevious();
    at.before = rec.previous();
    at.open = rec.openBefore();
    at.innermostOpen = rec.innermostOpen();
    return at;
}

// Where and why the walk stopped on a malformed text.
void stopOf(const std::string& text, const recorder& rec, summary& sum) {
    const stopContext at = contextOf(rec);
    const reason r = classify(at);
    sum.walkStop = at.found.from;
    sum.foundLexeme = at.found;
    sum.found = std::string(bytesOf(at.found, text));
    sum.expected = rec.walkExpected();
    sum.reason = reasonName(r);
    sum.why = sentence(r, at, text);
}

void walkRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
             summary& sum) {
    rec.begin(pass::walk);
    if (shown.walk)
        forms.write(headingEvent{part::walk});
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tracedWalk walker(watch{&rec});
    sum.tableResult = walker.parse(&analyzer);
    sum.steps = walker.getStatistic(0);
    sum.tableOutput = tablecheck::printed(sum.tableResult, sum.steps);
    if (sum.tableResult != 0)
        stopOf(text, rec, sum);
    if (shown.walk)
        forms.write(walkEndEvent{sum.tableResult, sum.steps, sum.tableOutput});
}

void descentFigures(const callcheck::deepResult& r, std::int32_t lexemes, summary& sum) {
    sum.stackError = r.error;
    sum.stackBytes = r.stackBytes;
    sum.stackMeasured = r.measured;
    if (r.error != 0)
        return;
    sum.descentRan = true;
    sum.callResult = r.result;
    sum.lexemes = lexemes;
    sum.cCnt = callcheck::cCnt;
    sum.callOutput = callcheck::printed(sum.callResult, sum.lexemes, sum.cCnt);
}

// The descent runs on the stack its text needs, measured as for callcheck.
void watchedRun(const std::string& text, recorder& rec, summary& sum) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tracedDescent descent(watch{&rec});
    const std::int32_t before = lexer::lCnt;
    const callcheck::deepResult r = callcheck::parseDeep(descent, &analyzer, text.c_str());
    descentFigures(r, lexer::lCnt - before, sum);
    if (sum.descentRan && r.result != 0)
        sum.callStop = rec.current().from;
}

void unwatchedRun(const std::string& text, summary& sum) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser descent;
    const std::int32_t before = lexer::lCnt;
    const callcheck::deepResult r = callcheck::parseDeep(descent, &analyzer, text.c_str());
    descentFigures(r, lexer::lCnt - before, sum);
}

void callsRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
              summary& sum) {
    if (shown.descent == descentRun::skipped)
        return;
    rec.begin(pass::calls);
    if (shown.calls)
        forms.write(headingEvent{part::descent});
    if (shown.descent == descentRun::watched)
        watchedRun(text, rec, sum);
    else
        unwatchedRun(text, sum);
    if (shown.calls && sum.descentRan)
        forms.write(descentEndEvent{sum.callResult, sum.lexemes, sum.cCnt, sum.callOutput});
}

// Its figures are always in the summary, and where it stopped: the parse is
// watched whether or not its moves are shown.
void shiftsRun(const std::string& text, recorder& rec, writer& forms, const options& shown,
               summary& sum) {
    rec.begin(pass::shifts);
    if (shown.shifts)
        forms.write(headingEvent{part::shifts});
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tracedShifts parser(watch{&rec});
    sum.shiftResult = parser.parse(&analyzer);
    sum.moves = parser.getStatistic(0);
    sum.shiftOutput = shiftcheck::printed(sum.shiftResult, sum.moves);
    if (sum.shiftResult != 0)
        sum.shiftStop = rec.current().from;
    if (shown.shifts)
        forms.write(shiftEndEvent{sum.shiftResult, sum.moves, sum.shiftOutput});
}

}  // namespace

summary trace(const std::string& text, const options& shown, output& out) {
    summary sum;
    sum.textBytes = static_cast<std::int32_t>(text.size());
    writer forms(text, shown.json, out);
    recorder rec(text, shown, forms);
    forms.write(openingEvent{});
    if (shown.lexemes) {
        forms.write(headingEvent{part::lexemes});
        lexemesRun(text, rec);
    }
    walkRun(text, rec, forms, shown, sum);
    callsRun(text, rec, forms, shown, sum);
    shiftsRun(text, rec, forms, shown, sum);
    if (sum.stackError != 0)
        return sum;
    if (shown.verdict) {
        forms.write(headingEvent{part::verdict});
        forms.write(verdictEvent{sum});
    }
    if (shown.json)
        forms.write(summaryEvent{sum});
    return sum;
}

summary summarize(const std::string& text) {
    output none(nullptr);
    return trace(text, options{false, false, false, false, true}, none);
}

}  // namespace exprtrace
