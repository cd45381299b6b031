#include "exprtrace/forms.h"

#include "exprtrace/explain.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "callcheck/parser.h"
#include "shiftcheck/slr.h"

#include "lexer/terminal.h"
#include "lexer/textreader.h"

namespace exprtrace {

namespace {

jsonEvent& optional(jsonEvent& e, std::string_view key, std::optional<std::int64_t> n) {
    return n ? e.number(key, *n) : e.null(key);
}

std::string terminalRow(std::int32_t t) {
    return jsonEvent::object()
        .number("code", t)
        .text("name", termName(t))
        .text("long", termLongName(t))
        .done();
}

std::string setRow(std::uint32_t k) {
    return jsonEvent::object()
        .text("name", callcheck::setTable[k].name)
        .text("proc", std::string(1, callcheck::setTable[k].procedure))
        .json("members", jsonNumbers(descentList(k)))
        .done();
}

std::string names(const std::vector<std::int32_t>& terms) {
    std::string list;
    for (const std::int32_t t : terms)
        list += (list.empty() ? "" : ", ") + jsonString(termLongName(t));
    return "[" + list + "]";
}

// callcheck's figures are null where the descent was not run.
std::string descentFigures(const summary& sum) {
    if (!sum.descentRan)
        return "null";
    return jsonEvent::object()
        .text("output", sum.callOutput)
        .number("result", sum.callResult)
        .number("lexemes", sum.lexemes)
        .number("cCnt", sum.cCnt)
        .done();
}

std::string stop(const summary& sum) {
    if (sum.tableResult == 0)
        return "null";
    return jsonEvent::object()
        .number("byte", sum.walkStop)
        .text("found", sum.found)
        .json("expected", names(sum.expected))
        .text("reason", sum.reason)
        .done();
}

}  // namespace

// The names of the terminal codes and of the descent's sets, so that the
// codes in every later event can be read.
std::string jsonForm::render(const openingEvent& /*e*/) {
    std::string terms;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        terms += terminalRow(t) + ", ";
    terms += terminalRow(lexer::termLexError);
    std::string sets;
    for (std::uint32_t k = 0; k < callcheck::setTable.size(); ++k)
        sets += (k == 0 ? "" : ", ") + setRow(k);
    return jsonEvent("vocabulary")
        .json("terminals", "[" + terms + "]")
        .json("sets", "[" + sets + "]")
        .done();
}

std::string jsonForm::render(const moveEvent& e) {
    jsonEvent move("move");
    move.number("state", e.state);
    if (e.value == lexer::endOfText)
        move.null("char");
    else
        move.text("char", std::string(1, static_cast<char>(e.value)));
    return move.number("byte", e.byte).number("next", e.next).done();
}

std::string jsonForm::render(const lexemeEvent& e) const {
    const lexemeInfo& l = e.lexeme;
    jsonEvent lexeme("lexeme");
    lexeme.number("index", l.index);
    if (e.dropped)
        lexeme.flag("dropped", true);
    lexeme.number("code", l.code);
    if (e.dropped)
        lexeme.null("terminal");
    else
        lexeme.number("terminal", l.term);
    return lexeme.text("text", bytesOf(l, text)).number("from", l.from).number("to", l.to).done();
}

std::string jsonForm::render(const stepEvent& e) const {
    jsonEvent step("step");
    optional(step, "n", e.number);
    optional(step, "state", e.state);
    if (e.state)
        step.text("kind", e.kind).text("diagram", std::string(1, e.diagram));
    else
        step.null("kind").null("diagram");
    step.number("lexeme", e.seen.index).number("term", e.seen.term);
    step.text("text", bytesOf(e.seen, text));
    step.json("set", e.choice ? jsonNumbers(e.set) : "null");
    step.json("hit", e.choice ? (e.hit ? "true" : "false") : "null");
    optional(step, "push", e.pushed < 0 ? std::nullopt : std::optional<std::int64_t>(e.pushed));
    optional(step, "pop", e.popped < 0 ? std::nullopt : std::optional<std::int64_t>(e.popped));
    optional(step, "next", e.next);
    step.number("depth", static_cast<std::int64_t>(e.depth));
    optional(step, "top", e.top);
    if (e.fails)
        step.flag("fails", true);
    return step.done();
}

std::string jsonForm::render(const walkEndEvent& e) {
    return jsonEvent("walk")
        .number("result", e.result)
        .number("steps", e.steps)
        .text("output", e.output)
        .done();
}

std::string jsonForm::render(const enterEvent& e) {
    return jsonEvent("enter")
        .text("proc", std::string(1, e.procedure))
        .number("depth", e.depth)
        .number("cCnt", e.cCnt)
        .number("lexeme", e.at.index)
        .done();
}

std::string jsonForm::render(const testEvent& e) {
    jsonEvent test("test");
    test.text("proc", std::string(1, e.procedure)).text("set", callcheck::setTable[e.set].name);
    test.json("members", jsonNumbers(descentList(e.set))).flag("hit", e.hit);
    test.number("cCnt", e.cCnt).number("lexeme", e.at.index);
    if (e.fails)
        test.flag("fails", true);
    return test.done();
}

std::string jsonForm::render(const needEvent& e) {
    jsonEvent need("need");
    need.text("proc", e.procedure).number("term", e.term).flag("hit", e.hit);
    need.number("cCnt", e.cCnt).number("lexeme", e.at.index);
    if (!e.hit)
        need.flag("fails", true);
    return need.done();
}

std::string jsonForm::render(const takeEvent& e) const {
    return jsonEvent("take")
        .number("lexeme", e.at.index)
        .number("term", e.term)
        .text("text", bytesOf(e.at, text))
        .done();
}

std::string jsonForm::render(const leaveEvent& e) {
    return jsonEvent("leave")
        .text("proc", std::string(1, e.procedure))
        .number("depth", e.depth)
        .flag("result", e.recognised)
        .done();
}

std::string jsonForm::render(const descentEndEvent& e) {
    return jsonEvent("descent")
        .number("result", e.result)
        .number("lexemes", e.lexemes)
        .number("cCnt", e.cCnt)
        .text("output", e.output)
        .done();
}

std::string jsonForm::render(const shiftEvent& e) const {
    jsonEvent act("act");
    optional(act, "n", e.number);
    act.number("state", e.state).number("lexeme", e.lookahead.index);
    act.number("term", e.lookahead.term).text("text", bytesOf(e.lookahead, text));
    switch (static_cast<shiftcheck::actionKind>(e.kind)) {
    case shiftcheck::actionKind::shift:
        act.text("action", "shift").number("to", e.next);
        break;
    case shiftcheck::actionKind::reduce:
        act.text("action", "reduce").number("rule", e.target);
        act.text("production", shiftcheck::productions[static_cast<std::size_t>(e.target)].text);
        act.number("goto", e.next);
        break;
    case shiftcheck::actionKind::accept:
        act.text("action", "accept");
        break;
    default:
        act.text("action", "error");
    }
    act.number("depth", static_cast<std::int64_t>(e.depth)).text("top", e.top);
    if (e.fails)
        act.flag("fails", true);
    return act.done();
}

std::string jsonForm::render(const shiftEndEvent& e) {
    return jsonEvent("shifts")
        .number("result", e.result)
        .number("moves", e.moves)
        .text("output", e.output)
        .done();
}

// The explanation's lines ride along, so that a reader shows what the text
// form shows without working it out again.
std::string jsonForm::render(const verdictEvent& e) const {
    const summary& sum = e.figures;
    if (sum.tableResult == 0)
        return {};
    std::string lines;
    for (const std::string& line : explanation(text, sum))
        lines += (lines.empty() ? "" : ", ") + jsonString(line);
    return jsonEvent("verdict")
        .number("byte", sum.walkStop)
        .text("reason", sum.reason)
        .text("why", sum.why)
        .json("lines", "[" + lines + "]")
        .done();
}

std::string jsonForm::render(const summaryEvent& e) {
    const summary& sum = e.figures;
    const std::string table =
        jsonEvent::object().text("output", sum.tableOutput).number("steps", sum.steps).done();
    return jsonEvent("summary")
        .number("text_bytes", sum.textBytes)
        .json("tablecheck", table)
        .json("callcheck", descentFigures(sum))
        .json("shiftcheck",
              jsonEvent::object().text("output", sum.shiftOutput).number("moves", sum.moves).done())
        .json("stop", stop(sum))
        .done();
}

}  // namespace exprtrace
