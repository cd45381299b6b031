#include "exprtrace/recorder.h"

#include "exprtrace/explain.h"

#include "callcheck/parser.h"
#include "tablecheck/parser.h"
#include "tablecheck/syntaxgraph.h"

#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace exprtrace {

namespace {

// A field padded on the right, for the columns of the text form.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}
std::string right(const std::string& s, std::size_t width) {
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string jsonList(const std::vector<std::int32_t>& items) {
    std::string out;
    for (const std::int32_t i : items)
        out += (out.empty() ? "" : ", ") + number(i);
    return "[" + out + "]";
}

std::string orNull(std::int32_t n) {
    return n < 0 ? "null" : number(n);
}

std::string boolean(bool b) {
    return b ? "true" : "false";
}

// How a lexeme reads in a line: its text, or what stands for it.
std::string display(const lexemeInfo& l, std::string_view text) {
    if (l.term == lexer::termEnd && l.code == lexer::termEnd)
        return "end";
    if (l.code == lexer::faReject && l.from < static_cast<std::int32_t>(text.size()))
        return shownByte(static_cast<unsigned char>(text[static_cast<std::size_t>(l.from)]));
    return shownText(l.text);
}

}  // namespace

recorder::recorder(std::string_view source, const options& asked, output& sink)
    : text(source), shown(asked), out(sink) {}

void recorder::begin(pass p) {
    running = p;
    handed = 0;
    now = before = made = lexemeInfo{};
    stack.clear();
    parens.clear();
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

// --- the lexer ---------------------------------------------------------

void recorder::lexStart(std::int32_t byte) {
    madeFrom = byte;
}

void recorder::lexMove(std::int32_t state, std::int32_t value, std::int32_t next,
                       std::int32_t byte) {
    if (!shown.json || running != pass::lexemes || !shown.lexemes)
        return;
    const std::string c =
        value == lexer::endOfText ? "null" : jsonString(std::string(1, static_cast<char>(value)));
    out.line("{\"move\": {\"state\": " + number(state) + ", \"char\": " + c +
             ", \"byte\": " + number(byte) + ", \"next\": " + number(next) + "}}");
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
    before = now;
    now = made;
    now.index = ++handed;
    now.code = h.code;
    now.term = lexer::terminalCode(h, words);
    if (running == pass::lexemes && shown.lexemes)
        writeLexeme(now, false);
}

void recorder::writeLexeme(const lexemeInfo& l, bool dropped) {
    if (shown.json) {
        out.line("{\"lexeme\": {\"index\": " + number(l.index) +
                 (dropped ? ", \"dropped\": true" : "") + ", \"code\": " + number(l.code) +
                 ", \"terminal\": " + (dropped ? "null" : number(l.term)) +
                 ", \"text\": " + jsonString(l.text) + ", \"from\": " + number(l.from) +
                 ", \"to\": " + number(l.to) + "}}");
        return;
    }
    const std::string what = dropped ? "blanks, dropped" : termName(l.term);
    out.line("  " + right(dropped ? "-" : number(l.index), 6) + "  " +
             padded(number(l.from) + "-" + number(l.to), 14) + right(number(l.code), 11) + "  " +
             padded(what, 16) + (dropped ? shownText(l.text) : display(l, text)));
}

// --- the walk ----------------------------------------------------------

void recorder::step(const walkStep& s) {
    const bool reads = !tablecheck::isChoice(s.state) && tablecheck::reads(tablecheck::st[s.state]);
    const lexemeInfo& seen = reads ? before : now;
    if (reads && tablecheck::requiredTerm[s.state] == lexer::termOpen)
        parens.push_back(seen.from);
    if (reads && tablecheck::requiredTerm[s.state] == lexer::termClose && !parens.empty())
        parens.pop_back();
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

void recorder::writeStep(const walkStep& s, const lexemeInfo& seen) {
    const bool choice = tablecheck::isChoice(s.state);
    const std::string to = s.next == tablecheck::outside ? "fail" : number(s.next);
    const std::string top = stack.empty() ? "" : ": " + number(stack.back());
    if (shown.json) {
        out.line("{\"step\": {\"n\": " + number(s.number) + ", \"state\": " + number(s.state) +
                 ", \"kind\": " + jsonString(kindOf(s.state)) +
                 ", \"lexeme\": " + number(seen.index) + ", \"term\": " + number(s.term) +
                 ", \"text\": " + jsonString(display(seen, text)) +
                 ", \"set\": " + (choice ? jsonList(choiceList(s.state)) : "null") +
                 ", \"hit\": " + (choice ? boolean(s.hit) : "null") +
                 ", \"push\": " + orNull(s.pushed) + ", \"pop\": " + orNull(s.popped) +
                 ", \"next\": " + (s.next == tablecheck::outside ? "null" : number(s.next)) +
                 ", \"depth\": " + number(static_cast<std::int64_t>(stack.size())) +
                 ", \"top\": " + (stack.empty() ? "null" : number(stack.back())) + "}}");
        return;
    }
    std::string action;
    if (choice)
        action = choiceLabel(s.state) + (s.hit ? " yes" : " no");
    if (kindOf(s.state).rfind("accept", 0) == 0)
        action = "read " + display(now, text);
    if (s.pushed >= 0)
        action += (action.empty() ? "" : ", ") + std::string("push ") + number(s.pushed);
    if (s.popped >= 0)
        action += (action.empty() ? "" : ", ") + std::string("pop ") + number(s.popped);
    out.line("  " + right(number(s.number), 7) + "  " + right(number(s.state), 5) + "  " +
             padded(kindOf(s.state), 14) + padded(display(seen, text), 9) +
             padded(action + (action.empty() ? "" : " ") + "-> " + to, 34) +
             number(static_cast<std::int64_t>(stack.size())) + top);
}

void recorder::walkEnd(std::uint32_t state, int result) {
    endState = state;
    endResult = result;
}

// Where the walk read last, with the stack as it was: what would have fitted
// there. A read that met a lexical error ended the walk in the very state
// that read, before it went on.
std::vector<std::int32_t> recorder::walkExpected() const {
    if (endResult == tablecheck::lexicalError && !tablecheck::isChoice(endState))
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
              "{\"enter\": {\"proc\": \"" + p + "\", \"depth\": " + number(depth) + ", \"cCnt\": " +
                  number(callcheck::cCnt) + ", \"lexeme\": " + number(now.index) + "}}",
              false);
    ++depth;
}

void recorder::tested(char procedure, std::uint32_t set, bool hit) {
    const std::string name = callcheck::setNames[set];
    writeCall(std::string(1, procedure) + " " + name + " " + choiceLabel(set) +
                  (hit ? " yes" : " no") + "  " + display(now, text),
              "{\"test\": {\"proc\": \"" + std::string(1, procedure) + "\", \"set\": \"" + name +
                  "\", \"members\": " + jsonList(choiceList(set)) + ", \"hit\": " + boolean(hit) +
                  ", \"cCnt\": " + number(callcheck::cCnt) + ", \"lexeme\": " + number(now.index) +
                  "}}",
              true);
}

void recorder::took(std::int32_t term) {
    writeCall("take " + display(now, text),
              "{\"take\": {\"lexeme\": " + number(now.index) + ", \"term\": " + number(term) +
                  ", \"text\": " + jsonString(display(now, text)) + "}}",
              true);
}

void recorder::left(char procedure, bool recognised) {
    --depth;
    if (!recognised || shown.json)
        writeCall(std::string(1, procedure) + " fails",
                  "{\"leave\": {\"proc\": \"" + std::string(1, procedure) + "\", \"depth\": " +
                      number(depth) + ", \"result\": " + boolean(recognised) + "}}",
                  false);
}

}  // namespace exprtrace
