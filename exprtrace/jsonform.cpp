/*
 * Turns trace events into JSON Lines: an event becomes one object whose single key is its kind,
 * with the event's fields in an object beneath it. The render overloads share a pattern: event()
 * opens both levels, members are added in a fixed order, and done() ends the line. Events carry
 * codes and indexes, which are looked up in the vocabulary, while lexeme texts are cut from the
 * source. The opening event spells out the terminal codes and descent sets that later lines
 * mention by number. An accepted text gets no verdict line, since an empty string makes the writer
 * skip the event.
 */
#include "exprtrace/forms.h"

#include "exprtrace/explain.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "grammar/notation/writer.h"

#include "lexer/terminal.h"
#include "lexer/textreader.h"

#include <algorithm>

namespace exprtrace {

namespace {

// {"kind": {...}}, the inner object open for its members.
jsonLine event(std::string_view kind) {
    // Comes back with two objects still open, so callers add members straight away and leave the
    // ending to done(). Closing one by hand in a caller would put later members at the wrong
    // level.
    jsonLine j;
    j.object().key(kind).object();
    return j;
}

// Opens and closes its own object, which leaves the caller's array open for the next row.
void terminalRow(jsonLine& j, const vocabulary& words, std::int32_t t) {
    j.object().member("code", t).member("name", words.terminalName(t));
    j.member("long", words.terminalLongName(t)).close();
}

// Where a technique fails: the terminal found there and those it tested for.
void addFailure(jsonLine& j, const std::optional<decision>& failure) {
    // Without a failure the three keys are absent rather than null, so a script can test for the
    // presence of "fails".
    if (!failure)
        return;
    j.member("fails", true).member("found", failure->found);
    j.member("expected", membersOf(failure->expected));
}

// The vector gets its full size first because transform writes through names.begin() and cannot
// grow it. A code outside the lexer's terminals becomes "rejected character".
std::vector<std::string> longNames(const std::vector<std::int32_t>& terms) {
    std::vector<std::string> names(terms.size());
    std::transform(terms.begin(), terms.end(), names.begin(), termLongName);
    return names;
}

// callcheck's figures are null where the descent was not run.
void descentFigures(jsonLine& j, const summary& sum) {
    // The caller has just written a key, so exactly one value must follow on either path. Zeros
    // here would look like real figures.
    if (!sum.descentRan) {
        j.null();
        return;
    }
    j.object().member("output", sum.callOutput).member("result", sum.callResult);
    j.member("lexemes", sum.lexemes).member("cCnt", sum.cCnt).close();
}

void stop(jsonLine& j, const summary& sum) {
    // A walk result of 0 means the text was accepted, so there is no stop to describe. As above, a
    // null still has to fill the key the caller wrote.
    if (sum.tableResult == 0) {
        j.null();
        return;
    }
    j.object().member("byte", sum.walkStop).member("found", sum.found);
    j.member("expected", longNames(sum.expected)).member("reason", sum.reason).close();
}

// The stack's top as a line shows it, a cut one after "... ".
std::string topText(const vocabulary& words, const shiftEvent& e) {
    // Entries run bottom first, each symbol before the state it led to. States 0, 5 and 8 reached
    // by symbols a and b give "0 a 5 b 8", the bottom state having no symbol. If the bottom entry
    // is cut away, the result is "... a 5 b 8": the dots make out non-empty, so the first entry
    // gets its blank too.
    std::string out = e.cut ? "..." : "";
    for (const stackEntry& s : e.top) {
        if (s.symbol != grammar::noSymbol)
            out += (out.empty() ? "" : " ") + std::string(words.rules.shortNameOf(s.symbol));
        out += (out.empty() ? "" : " ") + number(s.state);
    }
    return out;
}

}  // namespace

// The names of the terminal codes and of the descent's sets, so that the
// codes in every later event can be read.
std::string jsonForm::render(const openingEvent& /*e*/) const {
    jsonLine j = event("vocabulary");
    j.key("terminals").array();
    for (std::int32_t t = 0; t < words.rules.terminalCount(); ++t)
        terminalRow(j, words, t);
    // The lexical error code is not reached by the loop over the grammar's terminals, so it gets a
    // row of its own.
    terminalRow(j, words, lexer::termLexError);
    j.close().key("sets").array();
    for (const descentSet& s : words.sets) {
        j.object().member("name", s.name).member("proc", words.procedureName(s.procedure));
        j.member("members", membersOf(s.members)).close();
    }
    return j.done();
}

std::string jsonForm::render(const moveEvent& e) {
    jsonLine j = event("move");
    j.member("state", e.state).key("char");
    // The end mark is no character and must be caught before the cast, which would turn it into an
    // ordinary byte.
    if (e.value == lexer::endOfText)
        j.null();
    else
        j.value(std::string(1, static_cast<char>(e.value)));
    return j.member("byte", e.byte).member("next", e.next).done();
}

std::string jsonForm::render(const lexemeEvent& e) const {
    const lexemeInfo& l = e.lexeme;
    jsonLine j = event("lexeme");
    j.member("index", l.index);
    // A dropped run of blanks keeps its code, text and range but has a null terminal. The
    // "dropped" key appears only when true.
    if (e.dropped)
        j.member("dropped", true);
    j.member("code", l.code).key("terminal");
    if (e.dropped)
        j.null();
    else
        j.value(l.term);
    return j.member("text", bytesOf(l, text)).member("from", l.from).member("to", l.to).done();
}

std::string jsonForm::render(const stepEvent& e) const {
    jsonLine j = event("step");
    j.member("n", e.number).member("state", e.state);
    // Without a state, the kind and diagram fields hold just their defaults. Writing them would
    // report a choice state that was never visited, so both become null.
    if (e.state)
        j.member("kind", kindName(e.kind)).member("diagram", words.diagramName(e.diagram));
    else
        j.key("kind").null().key("diagram").null();
    j.member("lexeme", e.seen.index).member("term", e.seen.term);
    j.member("text", bytesOf(e.seen, text));
    // A hit means something only beside a set, so the two are filled or null together.
    if (e.set)
        j.member("set", membersOf(*e.set)).member("hit", e.hit);
    else
        j.key("set").null().key("hit").null();
    if (e.resolved)
        j.member("resolved", true);
    j.member("push", e.pushed).member("pop", e.popped).member("next", e.next);
    j.member("depth", e.depth).member("top", e.top);
    if (e.result)
        j.member("result", *e.result);
    addFailure(j, e.failure);
    return j.done();
}

std::string jsonForm::render(const walkEndEvent& e) {
    jsonLine j = event("walk");
    j.member("result", e.result).member("steps", e.steps);
    // Exactly one of "output" and "stops" is written, chosen by whether a stop reason exists. The
    // other end events follow the same rule.
    return (e.stops.empty() ? j.member("output", e.output) : j.member("stops", e.stops)).done();
}

std::string jsonForm::render(const enterEvent& e) const {
    jsonLine j = event("enter");
    j.member("proc", words.procedureName(e.procedure)).member("depth", e.depth);
    return j.member("cCnt", e.cCnt).member("lexeme", e.at.index).done();
}

std::string jsonForm::render(const testEvent& e) const {
    // The set number indexes words.sets unchecked, so it must come from the same vocabulary that
    // the opening event listed. The event's level is not written; nesting can be followed from the
    // enter and leave lines.
    const descentSet& set = words.sets[e.set];
    jsonLine j = event("test");
    j.member("proc", words.procedureName(e.procedure)).member("set", set.name);
    j.member("members", membersOf(set.members)).member("hit", e.hit);
    j.member("cCnt", e.cCnt).member("lexeme", e.at.index);
    if (e.resolved)
        j.member("resolved", true);
    addFailure(j, e.failure);
    return j.done();
}

std::string jsonForm::render(const needEvent& e) const {
    jsonLine j = event("need");
    // No named set is involved here, so the one required terminal's code stands where a test
    // writes its set and members.
    j.member("proc", words.procedureName(e.procedure)).member("term", e.term);
    j.member("hit", e.hit).member("cCnt", e.cCnt).member("lexeme", e.at.index);
    addFailure(j, e.failure);
    return j.done();
}

std::string jsonForm::render(const takeEvent& e) const {
    jsonLine j = event("take");
    j.member("lexeme", e.at.index).member("term", e.term);
    return j.member("text", bytesOf(e.at, text)).done();
}

std::string jsonForm::render(const leaveEvent& e) const {
    jsonLine j = event("leave");
    j.member("proc", words.procedureName(e.procedure)).member("depth", e.depth);
    return j.member("result", e.recognised).done();
}

std::string jsonForm::render(const descentEndEvent& e) {
    jsonLine j = event("descent");
    j.member("result", e.result).member("lexemes", e.lexemes).member("cCnt", e.cCnt);
    return (e.stops.empty() ? j.member("output", e.output) : j.member("stops", e.stops)).done();
}

std::string jsonForm::render(const shiftEvent& e) const {
    jsonLine j = event("act");
    j.member("n", e.number).member("state", e.state).member("lexeme", e.lookahead.index);
    j.member("term", e.lookahead.term).member("text", bytesOf(e.lookahead, text));
    switch (e.taken.kind) {
    case grammar::actionKind::shift:
        j.member("action", "shift").member("to", e.next);
        break;
    case grammar::actionKind::reduce:
        // For a reduction the target is a production number, not a state. The state reached is
        // e.next, written as "goto", whereas a shift writes that same field as "to".
        j.member("action", "reduce").member("rule", e.taken.target);
        j.member("production",
                 grammar::productionText(words.rules, static_cast<std::size_t>(e.taken.target)));
        j.member("goto", e.next);
        break;
    case grammar::actionKind::accept:
        j.member("action", "accept");
        break;
    default:
        j.member("action", "error");
    }
    // Depth and top describe the stack after the action, while pop and push say how it got there.
    // A reduction that pops 3 entries and pushes 1 takes a depth of 6 to 4.
    j.member("depth", e.depth).member("top", topText(words, e)).member("pop", e.popped);
    j.key("push");
    if (e.pushed) {
        j.object().member("state", e.pushed->state);
        j.member("symbol", words.rules.shortNameOf(e.pushed->symbol)).close();
    } else {
        j.null();
    }
    if (e.resolved)
        j.member("resolved", true);
    if (e.loops)
        j.member("loops", true);
    addFailure(j, e.failure);
    return j.done();
}

std::string jsonForm::render(const shiftEndEvent& e) {
    // The kind "shifts" closes the run, while its single actions are "act" lines, so the two can
    // be told apart by key.
    jsonLine j = event("shifts");
    j.member("result", e.result).member("moves", e.moves);
    return (e.stops.empty() ? j.member("output", e.output) : j.member("stops", e.stops)).done();
}

std::string jsonForm::render(const ll1Event& e) const {
    jsonLine j = event("ll1");
    std::string stack = e.cut ? "..." : "";
    for (const grammar::symbol s : e.top)
        stack += (stack.empty() ? "" : " ") + words.terminalOrSymbolName(s);
    j.member("n", e.number).member("stack", stack).member("depth", e.depth);
    j.member("lexeme", e.lookahead.index).member("term", e.lookahead.term);
    j.member("text", bytesOf(e.lookahead, text));
    // Indexed by the enumerator's value, so these names must stay in the order of ll1Action, and a
    // new enumerator needs a name here.
    constexpr const char* actions[] = {"match", "expand", "accept", "error"};
    j.member("action", actions[static_cast<std::size_t>(e.action)]);
    // The production number is read only for an expansion, since the other actions use none.
    if (e.action == grammar::ll1Action::expand) {
        j.member("rule", e.production);
        j.member("production",
                 grammar::productionText(words.rules, static_cast<std::size_t>(e.production)));
        if (e.resolved)
            j.member("resolved", true);
    }
    addFailure(j, e.failure);
    return j.done();
}

std::string jsonForm::render(const ll1EndEvent& e) {
    jsonLine j = event("ll1Parse");
    j.member("result", e.result).member("steps", e.steps);
    return (e.stops.empty() ? j.member("output", e.output) : j.member("stops", e.stops)).done();
}

// The explanation's lines ride along, so that a reader shows what the text
// form shows without working it out again.
std::string jsonForm::render(const verdictEvent& e) const {
    const summary& sum = e.figures;
    // Returning nothing keeps an accepted text free of a verdict line; the summary still reports
    // its figures.
    if (sum.tableResult == 0)
        return {};
    jsonLine j = event("verdict");
    j.member("byte", sum.walkStop).member("reason", sum.reason).member("why", sum.why);
    return j.member("lines", explanation(text, sum)).done();
}

std::string jsonForm::render(const summaryEvent& e) {
    const summary& sum = e.figures;
    jsonLine j = event("summary");
    j.member("text_bytes", sum.textBytes).key("tablecheck").object();
    j.member("output", sum.tableOutput).member("steps", sum.steps).close();
    // The helper receives the line with its key already written and supplies the value, an object
    // or null. Each nested object is closed before the next key, so all of them stay side by side
    // in the summary.
    descentFigures(j.key("callcheck"), sum);
    j.key("shiftcheck").object().member("output", sum.shiftOutput);
    j.member("moves", sum.moves).close();
    stop(j.key("stop"), sum);
    return j.done();
}

}  // namespace exprtrace
