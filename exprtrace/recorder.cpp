#include "exprtrace/recorder.h"

#include "exprtrace/explain.h"

#include "callcheck/parser.h"
#include "tablecheck/parser.h"
#include "tablecheck/syntaxgraph.h"

#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

namespace exprtrace {

recorder::recorder(std::string_view source, const options& asked, writer& forms)
    : text(source), shown(asked), forms(forms) {}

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
    shiftStates.assign(1, 0);
    shiftSymbols.clear();
}

bool recorder::writing() const {
    switch (running) {
    case pass::lexemes:
        return shown.lexemes;
    case pass::walk:
        return shown.walk;
    case pass::shifts:
        return shown.shifts;
    default:
        return shown.calls;
    }
}

// --- the lexer ---------------------------------------------------------

void recorder::lexStart(std::int32_t byte) {
    madeFrom = byte;
}

// Each move is only JSON's to write, and only while the lexer runs alone.
void recorder::lexMove(std::int32_t state, std::int32_t value, std::int32_t next,
                       std::int32_t byte) {
    if (running == pass::lexemes && shown.lexemes && shown.json)
        forms.write(moveEvent{state, value, byte, next});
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
        forms.write(lexemeEvent{made, true});
}

void recorder::lexeme(const lexer::lexem& h) {
    static const lexer::wordLookup words = [] {
        std::vector<std::string> w;
        lexer::appendWords(w);
        return lexer::wordLookup(w);
    }();
    countParens(now);
    before = now;
    now = made;
    now.index = ++handed;
    now.code = h.code;
    now.term = words.code(h);
    if (running == pass::lexemes && shown.lexemes)
        forms.write(lexemeEvent{now, false});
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

// --- the walk ----------------------------------------------------------

// A reading step reports what it read: it looks at the lexeme before.
void recorder::step(const tablecheck::walkStep& s) {
    const bool reads = s.required != tablecheck::noTerm;
    followStack(s);
    if (!writing())
        return;
    stepEvent e = stepAt(s.state, reads ? before : now);
    e.number = s.number;
    if (reads)
        e.read = now;
    if (e.choice) {
        e.set = choiceList(s.state);
        e.hit = s.hit;
    }
    e.pushed = s.pushed;
    e.popped = s.popped;
    e.fails = s.next == tablecheck::outside;
    if (!e.fails)
        e.next = s.next;
    forms.write(e);
}

// The stack as the walk keeps it, and how to undo what happened to it since
// the last read.
void recorder::followStack(const tablecheck::walkStep& s) {
    if (s.required != tablecheck::noTerm) {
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

// What every step and decision has: its state, its kind, the lexeme it
// looks at and the return stack after it.
stepEvent recorder::stepAt(std::uint32_t state, const lexemeInfo& seen) const {
    stepEvent e;
    if (state != tablecheck::outside) {
        e.state = state;
        e.kind = kindOf(state);
        e.diagram = tablecheck::diagramOf[state];
        e.choice = tablecheck::isChoice(state);
    }
    e.seen = seen;
    e.depth = stack.size();
    if (!stack.empty())
        e.top = stack.back();
    return e;
}

void recorder::walkEnd(std::uint32_t state, int result) {
    endState = state;
    endResult = result;
    // A failed choice was a step, already written as the one that decides.
    if (result != tablecheck::stateOutside && writing())
        writeDecision(state, result);
}

// The pass that decides the walk without counting as a step: a return with
// the stack empty, a terminal state that meets another terminal, a read that
// meets a rejected character, or the first lexeme already one. A state that
// has read looks at the lexeme it read past.
void recorder::writeDecision(std::uint32_t state, int result) {
    const bool readPast = result == tablecheck::lexicalError && state != tablecheck::outside;
    stepEvent e = stepAt(state, readPast ? before : now);
    e.choice = false;
    e.result = result;
    e.fails = result != 0;
    if (readPast)
        e.read = now;
    if (result == tablecheck::wrongTerminal)
        e.needs = tablecheck::requiredTerm[state];
    forms.write(e);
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

// A procedure's entry stands at its depth; its tests and the terminals it
// takes stand one step in.
void recorder::enter(char procedure) {
    if (writing())
        forms.write(enterEvent{procedure, depth, callcheck::cCnt, now});
    ++depth;
}

// A test that misses the last set its procedure tests fails the procedure,
// and with it the whole descent.
void recorder::tested(char procedure, std::uint32_t set, bool hit) {
    if (writing())
        forms.write(testEvent{procedure, set, hit, callcheck::cCnt, depth - 1, now,
                              !hit && callcheck::lastTest(set)});
}

// R's ")" and the end after the whole S: a miss of either fails the descent.
void recorder::needed(char procedure, std::int32_t term, bool hit) {
    const bool inParse = procedure == 'p';
    if (writing())
        forms.write(needEvent{inParse ? "parse" : std::string(1, procedure), term, hit,
                              callcheck::cCnt, inParse ? depth : depth - 1, !inParse, now});
}

void recorder::took(std::int32_t term) {
    if (writing())
        forms.write(takeEvent{term, callcheck::cCnt, depth - 1, now});
}

void recorder::left(char procedure, bool recognised) {
    --depth;
    if (writing())
        forms.write(leaveEvent{procedure, depth, recognised, callcheck::cCnt});
}

}  // namespace exprtrace

namespace exprtrace {

// --- the shift-reduce parse ----------------------------------------------

namespace {

// How many entries of the stack a line shows, from the top.
constexpr std::size_t shownStates = 6;

}  // namespace

// A shift pushes the state and the terminal it shifted; a reduction pops
// its right side and pushes the goto on its left.
void recorder::followShifts(const shiftcheck::shiftStep& s) {
    if (s.taken.kind == shiftcheck::actionKind::shift) {
        shiftStates.push_back(s.next);
        shiftSymbols.push_back(s.term);
    } else if (s.taken.kind == shiftcheck::actionKind::reduce) {
        const auto& p = shiftcheck::productions[static_cast<std::size_t>(s.taken.target)];
        const auto keep = shiftSymbols.size() - static_cast<std::size_t>(p.length);
        shiftStates.resize(keep + 1);
        shiftSymbols.resize(keep);
        shiftStates.push_back(s.next);
        shiftSymbols.push_back(p.lhs);
    }
}

// The lookahead of a shift is the lexeme before the one it read.
void recorder::moved(const shiftcheck::shiftStep& s) {
    const bool shifted = s.taken.kind == shiftcheck::actionKind::shift;
    followShifts(s);
    if (!writing())
        return;
    std::string top;
    const std::size_t from =
        shiftStates.size() > shownStates ? shiftStates.size() - shownStates : 0;
    for (std::size_t k = from; k < shiftStates.size(); ++k)
        top += (k == from ? "" : " ") +
               (k == 0 ? "" : std::string(shiftcheck::symbolName(shiftSymbols[k - 1])) + " ") +
               number(shiftStates[k]);
    const bool ends = s.number == 0;
    forms.write(shiftEvent{ends ? std::nullopt : std::optional<std::int32_t>(s.number), s.state,
                           shifted ? before : now, static_cast<std::int32_t>(s.taken.kind),
                           s.taken.target, s.next, shiftStates.size(),
                           (from > 0 ? "... " : "") + top,
                           s.taken.kind == shiftcheck::actionKind::error});
}

}  // namespace exprtrace
