#include "exprlab/runs.h"

#include "exprlab/labdescent.h"
#include "exprlab/labll1.h"
#include "exprlab/labwalk.h"
#include "exprlab/loops.h"

#include "exprtrace/recorder.h"
#include "exprtrace/sections.h"

#include "callcheck/printout.h"
#include "shiftcheck/printout.h"
#include "tablecheck/printout.h"

namespace exprlab {

namespace {

using exprtrace::section;

outcome refusal(std::string why) {
    outcome o;
    o.refused = std::move(why);
    return o;
}

outcome printing(std::string output) {
    outcome o;
    o.output = std::move(output);
    return o;
}

outcome walkRun(const grammar::analysis& a, const exprtrace::vocabulary& words,
                const std::string& text, exprtrace::recorder& rec, exprtrace::writer& forms,
                const exprtrace::options& shown) {
    if (a.props.leftCycle)
        return refusal(grammar::leftRecursionSentence(a.rules, *a.props.leftCycle));
    std::int32_t steps = 0;
    const int result =
        exprtrace::runSection(section::walk, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            walkParser<exprtrace::recorder&> walker(words.graph, a.derivedLexer, rec);
            const int r = walker.parse(&l);
            steps = walker.steps();
            return r;
        }).first;
    const std::string printed = tablecheck::printed(result, steps);
    if (shown.shows(section::walk))
        forms.write(exprtrace::walkEndEvent{result, steps, printed});
    return printing(printed);
}

outcome descentRun(const grammar::analysis& a, const std::string& text, exprtrace::recorder& rec,
                   exprtrace::writer& forms, const exprtrace::options& shown) {
    if (a.props.leftCycle)
        return refusal(grammar::leftRecursionSentence(a.rules, *a.props.leftCycle));
    const auto [result, lexemes] = exprtrace::runSection(
        section::descent, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            descentParser<exprtrace::recorder&> descent(a.rules, a.derivedLexer, a.selections, rec);
            return descent.parse(&l);
        });
    const std::string printed = callcheck::printed(result, lexemes, callcheck::cCnt);
    if (shown.shows(section::descent))
        forms.write(exprtrace::descentEndEvent{result, lexemes, callcheck::cCnt, printed});
    return printing(printed);
}

outcome ll1Run(const grammar::analysis& a, const std::string& text, exprtrace::recorder& rec,
               exprtrace::writer& forms, const exprtrace::options& shown) {
    if (a.props.leftCycle)
        return refusal(grammar::leftRecursionSentence(a.rules, *a.props.leftCycle));
    std::int32_t steps = 0;
    const int result =
        exprtrace::runSection(section::ll1, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            ll1Parser<exprtrace::recorder&> parser(a.rules, a.derivedLexer, a.selections, rec);
            const int r = parser.parse(&l);
            steps = parser.steps();
            return r;
        }).first;
    const std::string printed = tablecheck::printed(result, steps);
    if (shown.shows(section::ll1))
        forms.write(exprtrace::ll1EndEvent{result, steps, printed});
    return printing(printed);
}

outcome shiftRun(const grammar::analysis& a, const std::string& text, exprtrace::recorder& rec,
                 exprtrace::writer& forms, const exprtrace::options& shown,
                 std::vector<cell>& resolved, grammar::lrClass chosen,
                 std::optional<forcedChoice> forced) {
    if (a.props.selfCycle)
        return refusal(grammar::selfCycleSentence(a.rules, *a.props.selfCycle));
    const grammar::parseTable* table = grammar::tableFor(a, chosen);
    if (table == nullptr)
        return refusal(std::string("it has no ") + grammar::nameOf(chosen) +
                       " table: " + (a.lr1Refused.empty() ? "not made" : a.lr1Refused));
    std::int32_t moves = 0;
    std::optional<endlessLoop> loops;
    const int result =
        exprtrace::runSection(section::shift, text, rec, forms, shown, [&](lexer::lexAnalyzer& l) {
            shiftParser<exprtrace::recorder&> parser(a.rules, a.derivedLexer, *table, rec, forced);
            const int r = parser.parse(&l);
            moves = parser.moves();
            resolved = parser.resolved();
            loops = parser.loops();
            return r;
        }).first;
    outcome o;
    if (loops)
        o.stops = loopSentence(a, static_cast<std::size_t>(loops->state), loops->terminal,
                               static_cast<std::size_t>(loops->production), chosen);
    else
        o.output = shiftcheck::printed(result, moves);
    o.loops = loops;
    if (shown.shows(section::shift))
        forms.write(exprtrace::shiftEndEvent{result, moves, o.output.value_or(""), o.stops});
    return o;
}

}  // namespace

labRuns runText(const grammar::analysis& a, const exprtrace::vocabulary& words,
                const std::string& text, const exprtrace::options& shown, exprtrace::output& out,
                grammar::lrClass table, std::optional<forcedChoice> forced) {
    exprtrace::writer forms(text, words, shown.json, out);
    exprtrace::recorder rec(text, words, shown, forms);
    if (shown.json)
        forms.write(exprtrace::openingEvent{});
    if (shown.shows(section::lexemes))
        exprtrace::lexemesSection(text, rec, forms, shown);
    labRuns runs;
    runs.table = table;
    // A refused run left the recorder with the failure of the one before.
    const auto watched = [&rec](outcome o) {
        if (o.refused.empty())
            o.stop = rec.failure();
        return o;
    };
    runs.walk = watched(walkRun(a, words, text, rec, forms, shown));
    runs.descent = watched(descentRun(a, text, rec, forms, shown));
    runs.ll1 = watched(ll1Run(a, text, rec, forms, shown));
    runs.shift = watched(shiftRun(a, text, rec, forms, shown, runs.resolved, table, forced));
    return runs;
}

}  // namespace exprlab
