#include "exprtrace/recorder.h"

#include "exprtrace/explain.h"

#include "callcheck/parser.h"
#include "tablecheck/parser.h"
#include "tablecheck/syntaxgraph.h"

#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>

namespace exprtrace {

namespace {

// A lexeme in a column of a table: never wider than this, so that however
// long an identifier is, the columns after it stay where they are.
constexpr std::size_t lexemeWidth = 10;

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

const char* const failsHere = "<- fails here";

}  // namespace

std::string recorder::walkHeading() {
    return walkRow("step", "state", "kind", "at", "action", "stack", "");
}

std::string recorder::descentHeading() {
    return "     cCnt  depth";
}

recorder::recorder(std::string_view source, const options& asked, output& sink)
    : text(source), shown(asked), out(sink) {}

void recorder::begin(pass p) {
    running = p;
    handed = 0;
    now = before = made = lexemeInfo{};
    open = 0;
    parens.clear();
    stack.clear();
    sinceRead.clear();
    hasRead = false;
    endState = 0;
    endResult = 0;
    depth = 0;
}

bool recorder::writing() const {
    switch (running) {
    case pass::lexemes:
        return shown.lexemes;
    case pass::walk:
        return shown.walk;
    default:
        return shown.calls;
    }
}

std::string recorder::display(const lexemeInfo& l) const {
    return shownLexeme(l, text, lexemeWidth);
}

// --- the lexer ---------------------------------------------------------

void recorder::lexStart(std::int32_t byte) {
    madeFrom = byte;
}

void recorder::lexMove(std::int32_t state, std::int32_t value, std::int32_t next,
                       std::int32_t byte) {
    if (!shown.json || running != pass::lexemes || !shown.lexemes)
        return;
    jsonEvent move("move");
    move.number("state", state);
    if (value == lexer::endOfText)
        move.null("char");
    else
        move.text("char", std::string(1, static_cast<char>(value)));
    out.line(move.number("byte", byte).number("next", next).done());
}

// The bytes of a lexeme: its characters, or the one character rejected, or
// none at the end.
void recorder::lexEnd(const lexer::lexem& m) {
    made.code = m.code;
    made.text = std::string(m.lexText);
    made.from = m.code == lexer::faEnd ? static_cast<std::int32_t>(text.size()) : madeFrom;
    made.to = made.from + static_cast<std::int32_t>(m.lexText.size());
    if (m.code == lexer::faReject && m.lexText.empty())
        made.to = made.from + 1;
    if (m.code == lexer::faBlanks && running == pass::lexemes && shown.lexemes)
        writeLexeme(made, true);
}

void recorder::lexeme(const lexer::lexem& h) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        lexer::appendWords(w);
        return w;
    }();
    countParens(now);
    before = now;
    now = made;
    now.index = ++handed;
    now.code = h.code;
    now.term = lexer::terminalCode(h, words);
    if (running == pass::lexemes && shown.lexemes)
        writeLexeme(now, false);
}

void recorder::countParens(const lexemeInfo& l) {
    if (l.index == 0)
        return;
    if (l.term == lexer::termOpen) {
        ++open;
        parens.push_back(l.from);
    } else if (l.term == lexer::termClose) {
        --open;
        if (!parens.empty())
            parens.pop_back();
    }
}

void recorder::writeLexeme(const lexemeInfo& l, bool dropped) {
    if (shown.json) {
        jsonEvent e("lexeme");
        e.number("index", l.index);
        if (dropped)
            e.flag("dropped", true);
        e.number("code", l.code);
        if (dropped)
            e.null("terminal");
        else
            e.number("terminal", l.term);
        out.line(e.text("text", bytesOf(l, text)).number("from", l.from).number("to", l.to).done());
        return;
    }
    const std::string what = dropped ? "blanks, dropped" : termName(l.term);
    out.line("  " + right(dropped ? "-" : number(l.index), 6) + "  " +
             padded(number(l.from) + "-" + number(l.to), 14) + right(number(l.code), 11) + "  " +
             padded(what, 16) + (isEnd(l) ? "<end>" : shownText(bytesOf(l, text))));
}

// --- the walk ----------------------------------------------------------

void recorder::step(const walkStep& s) {
    const bool reads = !tablecheck::isChoice(s.state) && tablecheck::reads(tablecheck::st[s.state]);
    const lexemeInfo& seen = reads ? before : now;
    followStack(s, reads);
    if (writing())
        writeStep(s, seen);
}

// The stack as the walk keeps it, and how to undo what happened to it since
// the last read: the verdict goes back there to ask what would have fitted.
void recorder::followStack(const walkStep& s, bool reads) {
    if (reads) {
        sinceRead.clear();
        readState = s.state;
        hasRead = true;
    }
    if (s.pushed >= 0) {
        stack.push_back(s.pushed);
        sinceRead.push_back(s.pushed);
    }
    if (s.popped >= 0 && !stack.empty()) {
        stack.pop_back();
        sinceRead.push_back(-s.popped - 1);
    }
}

std::string recorder::stackColumn() const {
    return number(static_cast<std::int64_t>(stack.size())) +
           (stack.empty() ? "" : ": " + number(stack.back()));
}

// The fields every step carries in JSON, from the state on; n and state
// come first.
jsonEvent& recorder::stepFields(jsonEvent& e, const lexemeInfo& seen, std::int32_t term) const {
    e.number("lexeme", seen.index).number("term", term).text("text", bytesOf(seen, text));
    return e;
}

void recorder::stackFields(jsonEvent& e) const {
    e.number("depth", static_cast<std::int64_t>(stack.size()));
    if (stack.empty())
        e.null("top");
    else
        e.number("top", stack.back());
}

void recorder::writeStep(const walkStep& s, const lexemeInfo& seen) {
    const bool choice = tablecheck::isChoice(s.state);
    const bool fails = s.next == tablecheck::outside;
    if (shown.json) {
        jsonEvent e("step");
        e.number("n", s.number).number("state", s.state).text("kind", kindOf(s.state));
        stepFields(e, seen, s.term).json("set", choice ? jsonNumbers(choiceList(s.state)) : "null");
        e.json("hit", choice ? (s.hit ? "true" : "false") : "null");
        e.json("push", s.pushed < 0 ? "null" : number(s.pushed));
        e.json("pop", s.popped < 0 ? "null" : number(s.popped));
        e.json("next", fails ? "null" : number(s.next));
        stackFields(e);
        if (fails)
            e.flag("fails", true);
        out.line(e.done());
        return;
    }
    std::string action;
    if (choice)
        action = setLabel(choiceList(s.state)) + (s.hit ? " yes" : " no");
    if (kindOf(s.state).rfind("accept", 0) == 0)
        action = "read " + display(now);
    if (s.pushed >= 0)
        action += (action.empty() ? "" : ", ") + std::string("push ") + number(s.pushed);
    if (s.popped >= 0)
        action += (action.empty() ? "" : ", ") + std::string("pop ") + number(s.popped);
    action += (action.empty() ? "" : " ") + std::string("-> ") + (fails ? "fail" : number(s.next));
    out.line(walkRow(number(s.number), number(s.state), kindOf(s.state), display(seen), action,
                     stackColumn(), fails ? failsHere : ""));
}

void recorder::walkEnd(std::uint32_t state, int result) {
    endState = state;
    endResult = result;
    // A failed choice was a step, already written as the one that decides.
    if (result != tablecheck::stateOutside && writing())
        writeDecision(state, result);
}

namespace {

// What the pass that ends the walk without a step did.
std::string decision(std::uint32_t state, int result, const std::string& found) {
    switch (result) {
    case 0:
        return "stack empty, text ended -> well-formed";
    case tablecheck::textLeftOver:
        return "stack empty, text goes on -> fail";
    case tablecheck::wrongTerminal:
        return "needs " + termName(tablecheck::requiredTerm[state]) + " -> fail";
    default:
        return state == tablecheck::outside ? "rejected -> fail"
                                            : "read " + found + ": rejected -> fail";
    }
}

}  // namespace

// The pass that decides the walk without counting as a step: a return with
// the stack empty, a terminal state that meets another terminal, a read that
// meets a rejected character, or the first lexeme already one. A state that
// has read looks at the lexeme it read past.
void recorder::writeDecision(std::uint32_t state, int result) {
    const bool noState = state == tablecheck::outside;
    const lexemeInfo& seen = result == tablecheck::lexicalError && !noState ? before : now;
    const std::string kind = noState ? "first read" : kindOf(state);
    if (shown.json) {
        jsonEvent e("step");
        e.null("n");
        if (noState)
            e.null("state").null("kind");
        else
            e.number("state", state).text("kind", kind);
        stepFields(e, seen, seen.term)
            .null("set")
            .null("hit")
            .null("push")
            .null("pop")
            .null("next");
        stackFields(e);
        if (result != 0)
            e.flag("fails", true);
        out.line(e.done());
        return;
    }
    out.line(walkRow("-", noState ? "-" : number(state), kind, display(seen),
                     decision(state, result, display(now)), stackColumn(),
                     result == 0 ? "<- ends here, not counted as a step"
                                 : "<- fails here, not counted as a step"));
}

// Where the walk read last, with the stack as it was: what would have fitted
// there. A read that met a lexical error ended the walk in the very state
// that read, before it went on.
std::vector<std::int32_t> recorder::walkExpected() const {
    if (endResult == tablecheck::lexicalError && endState != tablecheck::outside &&
        !tablecheck::isChoice(endState))
        return acceptable(endState, true, stack);
    std::vector<std::int32_t> back = stack;
    for (auto op = sinceRead.rbegin(); op != sinceRead.rend(); ++op) {
        if (*op >= 0)
            back.pop_back();
        else
            back.push_back(-*op - 1);
    }
    return hasRead ? acceptable(readState, true, back) : acceptable(0, false, {});
}

// --- the descent -------------------------------------------------------

// The tree is indented as deep as a reader can follow, and no deeper: the
// depth column says how deep it really is.
// A procedure's entry stands at its depth; its tests and the terminals it
// takes stand one step in.
void recorder::writeCall(const std::string& what, const std::string& json, bool inside) {
    constexpr std::int32_t deepestIndent = 30;
    if (!writing())
        return;
    if (shown.json) {
        out.line(json);
        return;
    }
    const std::int32_t level = inside ? depth - 1 : depth;
    const std::int32_t indent = std::min(level, deepestIndent) + (inside ? 1 : 0);
    out.line("  " + right(number(callcheck::cCnt), 7) + right(number(level), 7) + "  " +
             std::string(static_cast<std::size_t>(2 * indent), ' ') + what);
}

void recorder::enter(char procedure) {
    const std::string p(1, procedure);
    writeCall(p,
              jsonEvent("enter")
                  .text("proc", p)
                  .number("depth", depth)
                  .number("cCnt", callcheck::cCnt)
                  .number("lexeme", now.index)
                  .done(),
              false);
    ++depth;
}

// A test that misses the last set its procedure tests fails the procedure,
// and with it the whole descent.
void recorder::tested(char procedure, std::uint32_t set, bool hit) {
    const bool fails = !hit && callcheck::lastTest(set);
    const std::string name = callcheck::setTable[set].name;
    jsonEvent e("test");
    e.text("proc", std::string(1, procedure)).text("set", name);
    e.json("members", jsonNumbers(descentList(set))).flag("hit", hit);
    e.number("cCnt", callcheck::cCnt).number("lexeme", now.index);
    if (fails)
        e.flag("fails", true);
    writeCall(std::string(1, procedure) + " " + name + " " + setLabel(descentList(set)) +
                  (hit ? " yes  " : " no  ") + display(now) +
                  (fails ? "  " + std::string(failsHere) : ""),
              e.done(), true);
}

// R's ")" and the end after the whole S: a miss of either fails the descent.
void recorder::needed(char procedure, std::int32_t term, bool hit) {
    const bool inParse = procedure == 'p';
    const std::string name = inParse ? "parse" : std::string(1, procedure);
    jsonEvent e("need");
    e.text("proc", name).number("term", term).flag("hit", hit);
    e.number("cCnt", callcheck::cCnt).number("lexeme", now.index);
    if (!hit)
        e.flag("fails", true);
    writeCall(name + " needs " + termName(term) + (hit ? " yes  " : " no  ") + display(now) +
                  (hit ? "" : "  " + std::string(failsHere)),
              e.done(), !inParse);
}

void recorder::took(std::int32_t term) {
    writeCall("take " + display(now),
              jsonEvent("take")
                  .number("lexeme", now.index)
                  .number("term", term)
                  .text("text", bytesOf(now, text))
                  .done(),
              true);
}

void recorder::left(char procedure, bool recognised) {
    --depth;
    writeCall(std::string(1, procedure) + (recognised ? " returns" : " fails"),
              jsonEvent("leave")
                  .text("proc", std::string(1, procedure))
                  .number("depth", depth)
                  .flag("result", recognised)
                  .done(),
              false);
}

}  // namespace exprtrace
