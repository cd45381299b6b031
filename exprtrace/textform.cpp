#include "exprtrace/forms.h"

#include "exprtrace/explain.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "callcheck/parser.h"
#include "shiftcheck/slr.h"
#include "tablecheck/parser.h"

#include <algorithm>

namespace exprtrace {

namespace {

// A lexeme in a column of a table: never wider than this, so that however
// long an identifier is, the columns after it stay where they are.
constexpr std::size_t lexemeWidth = 10;
constexpr std::size_t headingBytes = 60;
// The tree is indented as deep as a reader can follow, and no deeper: the
// depth column says how deep it really is.
constexpr std::int32_t deepestIndent = 30;

const char* const failsHere = "<- fails here";

// A field padded on the right, for the columns of the text form.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}
std::string right(const std::string& s, std::size_t width) {
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// One line of the walk's table. Every field is at most its width less one,
// so that one blank at least stands between two columns.
std::string walkRow(const std::string& step, const std::string& state, const std::string& kind,
                    const std::string& at, const std::string& action, const std::string& stack,
                    const std::string& note) {
    std::string row = "  " + right(step, 7) + "  " + right(state, 5) + "  " + padded(kind, 14) +
                      padded(at, lexemeWidth + 1) + padded(action, 40);
    return note.empty() ? row + stack : row + padded(stack, 12) + note;
}

// One line of the shift-reduce parse's table.
std::string shiftRow(const std::string& move, const std::string& state, const std::string& at,
                     const std::string& action, const std::string& stack) {
    return "  " + right(move, 7) + "  " + right(state, 5) + "  " + padded(at, lexemeWidth + 1) +
           padded(action, 36) + stack;
}

std::string shiftAction(const shiftEvent& e) {
    switch (static_cast<shiftcheck::actionKind>(e.kind)) {
    case shiftcheck::actionKind::shift:
        return "shift " + number(e.next);
    case shiftcheck::actionKind::reduce:
        return "reduce " +
               std::string(shiftcheck::productions[static_cast<std::size_t>(e.target)].text) +
               ", goto " + number(e.next);
    case shiftcheck::actionKind::accept:
        return "accept";
    default:
        return "no action: error";
    }
}

std::string stackColumn(const stepEvent& e) {
    return number(static_cast<std::int64_t>(e.depth)) + (e.top ? ": " + number(*e.top) : "");
}

// A line of the descent's tree: a procedure's entry at its depth, its tests
// and the terminals it takes one step in.
std::string descentRow(std::int32_t cCnt, std::int32_t level, bool inside,
                       const std::string& what) {
    const std::int32_t indent = std::min(level, deepestIndent) + (inside ? 1 : 0);
    return "  " + right(number(cCnt), 7) + right(number(level), 7) + "  " +
           std::string(static_cast<std::size_t>(2 * indent), ' ') + what;
}

std::string normalAction(const stepEvent& e, const std::string& read) {
    std::string action;
    if (e.choice)
        action = setLabel(e.set) + (e.hit ? " yes" : " no");
    if (e.read)
        action = "read " + read;
    if (e.pushed >= 0)
        action += (action.empty() ? "" : ", ") + std::string("push ") + number(e.pushed);
    if (e.popped >= 0)
        action += (action.empty() ? "" : ", ") + std::string("pop ") + number(e.popped);
    return action + (action.empty() ? "" : " ") + "-> " + (e.next ? number(*e.next) : "fail");
}

// What the pass that ends the walk without a step did.
std::string decidingAction(const stepEvent& e, const std::string& read) {
    switch (e.result) {
    case 0:
        return "stack empty, text ended -> well-formed";
    case tablecheck::textLeftOver:
        return "stack empty, text goes on -> fail";
    case tablecheck::wrongTerminal:
        return "needs " + termName(e.needs) + " -> fail";
    default:
        return e.state ? "read " + read + ": rejected -> fail" : "rejected -> fail";
    }
}

}  // namespace

std::string textForm::shown(const lexemeInfo& l) const {
    return shownLexeme(l, text, lexemeWidth);
}

std::string textForm::walkHeading() {
    return walkRow("step", "state", "kind", "at", "action", "stack", "");
}

// The text as the first line shows it: whole when short.
std::string textForm::render(const openingEvent& /*e*/) const {
    const std::string head = shownText(text.substr(0, headingBytes));
    return "Text (" + counted(static_cast<std::int64_t>(text.size()), "byte") + "): " + head +
           (text.size() > headingBytes ? " ..." : "");
}

std::string textForm::render(const headingEvent& e) {
    switch (e.which) {
    case part::lexemes:
        return "\nLexemes\n       #  bytes                code  terminal        text";
    case part::walk:
        return "\nTable walk (tablecheck)\n" + walkHeading();
    case part::descent:
        return "\nRecursive descent (callcheck)\n     cCnt  depth";
    case part::shifts:
        return "\nShift-reduce parse (shiftcheck)\n" +
               shiftRow("move", "state", "at", "action", "stack");
    default:
        return "\nVerdict";
    }
}

std::string textForm::render(const lexemeEvent& e) const {
    const lexemeInfo& l = e.lexeme;
    const std::string what = e.dropped ? "blanks, dropped" : termName(l.term);
    return "  " + right(e.dropped ? "-" : number(l.index), 6) + "  " +
           padded(number(l.from) + "-" + number(l.to), 14) + right(number(l.code), 11) + "  " +
           padded(what, 16) + (isEnd(l) ? "<end>" : shownText(bytesOf(l, text)));
}

std::string textForm::render(const stepEvent& e) const {
    const std::string read = e.read ? shown(*e.read) : "";
    if (e.number)
        return walkRow(number(*e.number), number(*e.state), e.kind, shown(e.seen),
                       normalAction(e, read), stackColumn(e), e.fails ? failsHere : "");
    return walkRow("-", e.state ? number(*e.state) : "-", e.state ? e.kind : "first read",
                   shown(e.seen), decidingAction(e, read), stackColumn(e),
                   e.fails ? "<- fails here, not counted as a step"
                           : "<- ends here, not counted as a step");
}

std::string textForm::render(const walkEndEvent& e) {
    return "  tablecheck prints " + jsonString(e.output);
}

std::string textForm::render(const enterEvent& e) {
    return descentRow(e.cCnt, e.depth, false, std::string(1, e.procedure));
}

std::string textForm::render(const testEvent& e) const {
    const std::vector<std::int32_t> members = descentList(e.set);
    return descentRow(e.cCnt, e.level, true,
                      std::string(1, e.procedure) + " " + callcheck::setTable[e.set].name + " " +
                          setLabel(members) + (e.hit ? " yes  " : " no  ") + shown(e.at) +
                          (e.fails ? "  " + std::string(failsHere) : ""));
}

std::string textForm::render(const needEvent& e) const {
    return descentRow(e.cCnt, e.level, e.inside,
                      e.procedure + " needs " + termName(e.term) + (e.hit ? " yes  " : " no  ") +
                          shown(e.at) + (e.hit ? "" : "  " + std::string(failsHere)));
}

std::string textForm::render(const takeEvent& e) const {
    return descentRow(e.cCnt, e.level, true, "take " + shown(e.at));
}

std::string textForm::render(const leaveEvent& e) {
    return descentRow(e.cCnt, e.depth, false,
                      std::string(1, e.procedure) + (e.recognised ? " returns" : " fails"));
}

std::string textForm::render(const descentEndEvent& e) {
    return "  callcheck prints " + jsonString(e.output);
}

std::string textForm::render(const shiftEvent& e) const {
    return shiftRow(e.number ? number(*e.number) : "-", number(e.state), shown(e.lookahead),
                    shiftAction(e), e.top + (e.fails ? "  " + std::string(failsHere) : ""));
}

std::string textForm::render(const shiftEndEvent& e) {
    return "  shiftcheck prints " + jsonString(e.output);
}

std::string textForm::render(const verdictEvent& e) const {
    const summary& sum = e.figures;
    std::string lines;
    if (sum.tableResult == 0)
        lines = "  well-formed\n";
    else
        for (const std::string& line : explanation(text, sum))
            lines += "  " + line + "\n";
    lines += "  tablecheck prints " + jsonString(sum.tableOutput) + ": " +
             (sum.tableResult == 0 ? "All right." : "Error.") + " after " +
             counted(sum.steps, "step") + " of the walk";
    if (sum.descentRan)
        lines += "\n  callcheck prints " + jsonString(sum.callOutput) + ": result " +
                 number(sum.callResult) + ", " + counted(sum.lexemes, "lexeme") + " read, cCnt " +
                 number(sum.cCnt);
    lines += "\n  shiftcheck prints " + jsonString(sum.shiftOutput) + ": " +
             (sum.shiftResult == 0 ? "All right." : "Error.") + " after " +
             counted(sum.moves, "move");
    return lines;
}

}  // namespace exprtrace
