/*
 * Puts a text through the rows of techniques in turn and gathers, for each, what it printed, why
 * it was refused or where it stopped. runText builds one writer and one recorder and passes them
 * by reference in a runContext; a run that is not refused drives its parser inside
 * exprtrace::runSection, then writes its end event if its section is shown. Since the recorder is
 * shared, its failure has to be read after a run and before the next. The descent works out no
 * expected terminals of its own, so runText copies the LL(1) parse's once both have run.
 */
#include "exprlab/runs.h"

#include "exprlab/labdescent.h"
#include "exprlab/labll1.h"
#include "exprlab/labwalk.h"
#include "exprlab/loops.h"
#include "exprlab/reportwords.h"

#include "exprtrace/recorder.h"
#include "exprtrace/sections.h"

#include "callcheck/printout.h"
#include "shiftcheck/printout.h"
#include "tablecheck/printout.h"

#include <algorithm>

namespace exprlab {

namespace {

using exprtrace::section;

// The reason must not be empty: watched in runText takes an empty refused to mean that the run
// took place.
outcome refusal(std::string why) {
    outcome o;
    o.refused = std::move(why);
    return o;
}

// An output that is set, even to an empty string, marks a run that came to its end; runsText tests
// for it before anything else.
outcome printing(std::string output) {
    outcome o;
    o.output = std::move(output);
    return o;
}

// "after 12 steps", "after 1 move".
std::string after(std::int32_t n, const char* what) {
    // The singular is for exactly 1, so no steps at all reads "after 0 steps".
    return "after " + std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// What a run that a guard or a limit ended says, after so far.
outcome stopping(runStop why, const std::string& after, const char* place) {
    // Callers test why against runStop::none first, since any value without a case of its own gets
    // the wording of the stack limit. The output stays unset, which leads runsText on to stops.
    // place is read for repeats alone.
    outcome o;
    o.stopped = why;
    switch (why) {
    case runStop::repeats:
        o.stops = after + ": it stands again at " + place +
                  " with no lexeme read since and nothing below changed, so it would go on "
                  "for ever";
        break;
    case runStop::steps:
        o.stops = after + ", the most the lab takes on a text of this length";
        break;
    default:
        o.stops = after + ": its stack holds more than " + std::to_string(grammar::maxRunDepth) +
                  " entries, the most the lab keeps";
    }
    return o;
}

}  // namespace

// The walker goes by the graph in the vocabulary, not by the rules, and reports to the recorder as
// it goes.
outcome walkRun(const runContext& c) {
    const grammar::analysis& a = c.a;
    const exprtrace::vocabulary& words = c.words;
    const std::string& text = c.text;
    exprtrace::recorder& rec = c.rec;
    exprtrace::writer& forms = c.forms;
    const exprtrace::options& shown = c.shown;
    const std::uint64_t fuel = c.fuel;
    // The refusal comes before runSection, so nothing is recorded or written for this run and the
    // recorder still holds the run before.
    if (a.props.leftCycle)
        return refusal(reportwords::leftRecursionSentence(a.rules, *a.props.leftCycle));
    std::int32_t steps = 0;
    runStop stopped = runStop::none;
    const int result =
        exprtrace::runSection(section::walk, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            walkParser<exprtrace::recorder&> walker(words.graph, a.derivedLexer, rec, fuel);
            const int r = walker.parse(&l);
            // The walker lives no longer than the lambda, so its count and its stop are copied out
            // here.
            steps = walker.steps();
            stopped = walker.stopped();
            return r;
        }).first;
    // Read straight after the run, as the next technique uses the same recorder.
    const std::vector<std::int32_t> expected = rec.walkExpected();
    // A guard's stop is tested before the result, so the result of a run cut short is not given as
    // printed output.
    outcome o = stopped != runStop::none
                    ? stopping(stopped, after(steps, "step"), "a state it stood in")
                    : printing(tablecheck::printed(result, steps));
    o.expected = grammar::setOf(expected);
    if (shown.shows(section::walk))
        forms.write(exprtrace::walkEndEvent{result, steps, o.output.value_or(""), o.stops});
    return o;
}

// Its count is callcheck::cCnt, which lies outside the parser, so it is read after the section has
// run and before anything else could count. It leaves expected unset; runText fills in the
// terminals from the LL(1) parse.
outcome descentRun(const runContext& c) {
    const grammar::analysis& a = c.a;
    const std::string& text = c.text;
    exprtrace::recorder& rec = c.rec;
    exprtrace::writer& forms = c.forms;
    const exprtrace::options& shown = c.shown;
    const std::uint64_t fuel = c.fuel;
    if (a.props.leftCycle)
        return refusal(reportwords::leftRecursionSentence(a.rules, *a.props.leftCycle));
    runStop stopped = runStop::none;
    // Unlike the other runs it keeps both halves of the pair: the lexeme count goes into the
    // printed line and the end event.
    const auto [result, lexemes] = exprtrace::runSection(
        section::descent, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            descentParser<exprtrace::recorder&> descent(a.rules, a.derivedLexer, a.selections, rec,
                                                        fuel);
            const int r = descent.parse(&l);
            stopped = descent.stopped();
            return r;
        });
    outcome o = stopped != runStop::none
                    ? stopping(stopped, "at cCnt " + std::to_string(callcheck::cCnt),
                               "the entry of a procedure it is still within")
                    : printing(callcheck::printed(result, lexemes, callcheck::cCnt));
    if (shown.shows(section::descent))
        forms.write(exprtrace::descentEndEvent{result, lexemes, callcheck::cCnt,
                                               o.output.value_or(""), o.stops});
    return o;
}

outcome ll1Run(const runContext& c) {
    const grammar::analysis& a = c.a;
    const std::string& text = c.text;
    exprtrace::recorder& rec = c.rec;
    exprtrace::writer& forms = c.forms;
    const exprtrace::options& shown = c.shown;
    const std::uint64_t fuel = c.fuel;
    const std::optional<forcedChoice>& forcedLl1 = c.forcedLl1;
    if (a.props.leftCycle)
        return refusal(reportwords::leftRecursionSentence(a.rules, *a.props.leftCycle));
    std::int32_t steps = 0;
    runStop stopped = runStop::none;
    grammar::termSet expected = 0;
    const int result =
        exprtrace::runSection(section::ll1, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            ll1Parser<exprtrace::recorder&> parser(a.rules, a.derivedLexer, a.selections, rec, fuel,
                                                   forcedLl1);
            const int r = parser.parse(&l);
            steps = parser.steps();
            stopped = parser.stopped();
            // With a result other than 1 the set is 0, which holds no terminal. It has to be asked
            // for here, while the parser still exists.
            expected = r == 1 ? parser.expectedAfterRead() : 0;
            // c is const, but this member is a reference, so the assignment goes through to
            // runs.ll1Resolved in runText.
            c.ll1Resolved = parser.resolved();
            return r;
        }).first;
    outcome o = stopped != runStop::none
                    ? stopping(stopped, after(steps, "step"), "a nonterminal it expanded")
                    : printing(tablecheck::printed(result, steps));
    o.expected = expected;
    if (shown.shows(section::ll1))
        forms.write(exprtrace::ll1EndEvent{result, steps, o.output.value_or(""), o.stops});
    return o;
}

// Can be refused twice over: for a grammar with a self cycle, and for a table that was not made.
// Left recursion is no bar here.
outcome shiftRun(const runContext& c) {
    const grammar::analysis& a = c.a;
    const std::string& text = c.text;
    exprtrace::recorder& rec = c.rec;
    exprtrace::writer& forms = c.forms;
    const exprtrace::options& shown = c.shown;
    const std::uint64_t fuel = c.fuel;
    const grammar::lrClass chosen = c.table;
    const std::optional<forcedChoice>& forced = c.forced;
    std::vector<cell>& resolved = c.resolved;
    if (a.props.selfCycle)
        return refusal(reportwords::selfCycleSentence(a.rules, *a.props.selfCycle));
    // Null means the analysis has no table of the chosen class; the sentence then gives the reason
    // in lr1Refused, or "not made" where that is empty.
    const grammar::parseTable* table = grammar::tableFor(a, chosen);
    if (table == nullptr)
        return refusal(std::string("it has no ") + grammar::nameOf(chosen) +
                       " table: " + (a.lr1Refused.empty() ? "not made" : a.lr1Refused));
    std::int32_t moves = 0;
    std::optional<endlessLoop> loops;
    runStop stopped = runStop::none;
    grammar::termSet expected = 0;
    const int result =
        exprtrace::runSection(section::shift, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            shiftParser<exprtrace::recorder&> parser(a.rules, a.derivedLexer, *table, rec, fuel,
                                                     forced);
            const int r = parser.parse(&l);
            moves = parser.moves();
            // resolved is a reference to runs.resolved, so the conflicts reach labRuns without
            // passing through the outcome.
            resolved = parser.resolved();
            loops = parser.loops();
            stopped = parser.stopped();
            expected = r == 1 ? parser.expectedAfterShift() : 0;
            return r;
        }).first;
    // One of three endings: a guard's stop, an endless loop the parser found, or a printed line. A
    // loop fills stops but leaves stopped at none, so watched still asks the recorder for a
    // failure.
    outcome o;
    if (stopped != runStop::none)
        o = stopping(stopped, after(moves, "move"), "");
    else if (loops)
        o.stops = loopSentence(a, static_cast<std::size_t>(loops->state), loops->terminal,
                               static_cast<std::size_t>(loops->production), chosen);
    else
        o.output = shiftcheck::printed(result, moves);
    o.loops = loops;
    o.expected = expected;
    if (shown.shows(section::shift))
        forms.write(exprtrace::shiftEndEvent{result, moves, o.output.value_or(""), o.stops});
    return o;
}

labRuns runText(const grammar::analysis& a, const exprtrace::vocabulary& words,
                const std::string& text, const exprtrace::options& shown, exprtrace::output& out,
                grammar::lrClass table, std::optional<forcedChoice> forced, std::uint64_t mostSteps,
                std::optional<forcedChoice> forcedLl1, const generalOptions& general) {
    // The smaller bound holds: if the text's length allowed 5000 steps and mostSteps were 200,
    // each run would get 200.
    const std::uint64_t fuel = std::min(grammar::runStepsFor(text.size()), mostSteps);
    // The writer comes before the recorder, which is constructed with it.
    exprtrace::writer forms(text, words, shown.json, out);
    exprtrace::recorder rec(text, words, shown, forms);
    if (shown.json)
        forms.write(exprtrace::openingEvent{});
    if (shown.shows(section::lexemes))
        exprtrace::lexemesSection(text, rec, forms, shown);
    labRuns runs;
    runs.table = table;
    // A refused run left the recorder with the failure of the one before;
    // one a guard stopped decided nothing. Where it failed, what it
    // expected is what may follow the text it read, as the run worked out.
    const auto watched = [&rec](outcome o) {
        if (o.refused.empty() && o.stopped == runStop::none)
            o.stop = rec.failure();
        if (o.stop && o.expected)
            o.stop->what.expected = *o.expected;
        return o;
    };
    // The context refers to the vectors inside runs, so runs must outlive it and be in place
    // before it is made.
    const runContext c{a,    words, text,   rec,       forms,         shown,
                       fuel, table, forced, forcedLl1, runs.resolved, runs.ll1Resolved};
    // watched is called on a run's outcome before the loop moves on, while the recorder still
    // holds that run. The member pointer picks the field of labRuns, so a new row needs no change
    // here.
    for (const techniqueRow& t : techniques)
        runs.*t.result = watched(t.run(c));
    // The descent chooses as the LL(1) parse does and fails where it fails.
    if (runs.descent.stop && runs.ll1.stop &&
        runs.descent.stop->at.index == runs.ll1.stop->at.index)
        runs.descent.stop->what.expected = runs.ll1.stop->what.expected;
    // These parsers get neither the recorder nor the fuel; what they are asked for is in general.
    runs.general = generalRun(a, text, general);
    return runs;
}

}  // namespace exprlab
