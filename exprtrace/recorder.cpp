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

recorder::recorder(std::string_view source, const vocabulary& words, const options& asked,
                   writer& forms)
    : text(source), words(&words), shown(asked), forms(&forms) {}

void recorder::begin(section r) {
    running = r;
    fail.reset();
    handed = 0;
    now = before = made = lexemeInfo{};
    open = 0;
    parens.clear();
    stack.clear();
    lowSinceRead = 0;
    poppedSinceRead.clear();
    hasRead = false;
    endState = 0;
    endResult = 0;
    depth = 0;
    shiftStack.assign(1, {grammar::noSymbol, 0});
}

// --- the lexer ---------------------------------------------------------

void recorder::lexStart(std::int32_t byte) {
    madeFrom = byte;
}

// Each move is only JSON's to write, and only while the lexer runs alone.
void recorder::lexMove(std::int32_t state, std::int32_t value, std::int32_t next,
                       std::int32_t byte) {
    if (running == section::lexemes && shown.json)
        write(moveEvent{state, value, byte, next});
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
    if (m.code == lexer::faBlanks && running == section::lexemes)
        write(lexemeEvent{made, true});
}

void recorder::lexeme(const lexer::lexem& h) {
    countParens(now);
    before = now;
    now = made;
    now.index = ++handed;
    now.code = h.code;
    now.term = words->terminalOf(h);
    if (running == section::lexemes)
        write(lexemeEvent{now, false});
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

void recorder::step(const tablecheck::walkStep& s) {
    followStack(s);
    write(stepAt(s));
}

// The pass that decides: a failed choice, which is a step, or a pass the
// walk does not count.
void recorder::decides(const tablecheck::walkStep& s, int result) {
    followStack(s);
    endState = s.state;
    endResult = result;
    stepEvent e = stepAt(s);
    e.result = result;
    e.next.reset();
    if (s.number == 0)
        e.number.reset();
    if (result == tablecheck::wrongTerminal)
        e.needs = s.required;
    // A pass that read a terminal and then failed, on a rejected byte or on
    // an empty stack with text left, decides at the lexeme it read, as the
    // descent does.
    if (result != 0 && e.read)
        e.seen = now;
    if (result != 0)
        e.failure = decision{now.term, walkTested(s, result)};
    failsAt(e.seen, e.failure);
    write(e);
}

// The stack as the walk keeps it, and how to undo what happened to it since
// the last read.
void recorder::followStack(const tablecheck::walkStep& s) {
    if (s.required != tablecheck::noTerm && s.read != tablecheck::noTerm) {
        lowSinceRead = stack.size();
        poppedSinceRead.clear();
        readState = s.state;
        hasRead = true;
    }
    if (s.pushed >= 0)
        stack.push_back(s.pushed);
    if (s.popped >= 0 && !stack.empty()) {
        if (stack.size() - 1 < lowSinceRead) {
            poppedSinceRead.push_back(stack.back());
            lowSinceRead = stack.size() - 1;
        }
        stack.pop_back();
    }
}

// A pass as a line shows it: its state, its kind, the lexeme it looks at
// (for one that read, the lexeme it read past) and the stack after it.
stepEvent recorder::stepAt(const tablecheck::walkStep& s) const {
    const tablecheck::graphData& g = words->graph;
    const bool reads = s.read != tablecheck::noTerm;
    stepEvent e;
    if (s.number > 0)
        e.number = s.number;
    if (s.state < g.size()) {
        e.state = s.state;
        e.kind = g.kind(s.state);
        e.diagram = g.diagrams[s.state];
        if (g.isChoice(s.state)) {
            e.set = g.choices[s.state];
            e.hit = s.hit;
            e.resolved = s.resolved;
        }
    }
    e.seen = reads ? before : now;
    if (reads)
        e.read = now;
    if (s.pushed >= 0)
        e.pushed = s.pushed;
    if (s.popped >= 0)
        e.popped = s.popped;
    if (s.next < g.size())
        e.next = s.next;
    e.depth = stack.size();
    if (!stack.empty())
        e.top = stack.back();
    return e;
}

// What the walk tested for where it failed: a choice, every set of its
// diagram; a terminal state, its terminal; the outermost return, the end;
// a read that met a rejected character, what would have fitted there.
grammar::termSet recorder::walkTested(const tablecheck::walkStep& s, int result) const {
    const tablecheck::graphData& g = words->graph;
    if (result == tablecheck::wrongTerminal)
        return grammar::only(s.required);
    if (result == tablecheck::textLeftOver)
        return grammar::only(lexer::termEnd);
    if (result == tablecheck::lexicalError && s.state < g.size())
        return termsOf(acceptable(g, s.state, true, stack));
    const grammar::symbol diagram = s.state < g.size() ? g.diagrams[s.state] : words->rules.start();
    grammar::termSet all = 0;
    for (std::uint32_t k = 0; k < g.choices.size(); ++k)
        all |= g.diagrams[k] == diagram ? g.choices[k] : 0;
    return all;
}

// Where the walk read last, with the stack as it was: what would have fitted
// there. A read that met a lexical error ended the walk in the very state
// that read, before it went on.
std::vector<std::int32_t> recorder::walkExpected() const {
    const tablecheck::graphData& g = words->graph;
    if (endResult == tablecheck::lexicalError && endState < g.size() && !g.isChoice(endState))
        return acceptable(g, endState, true, stack);
    std::vector<std::int32_t> back(
        stack.begin(),
        stack.begin() + static_cast<std::ptrdiff_t>(std::min(lowSinceRead, stack.size())));
    back.insert(back.end(), poppedSinceRead.rbegin(), poppedSinceRead.rend());
    return hasRead ? acceptable(g, readState, true, back)
                   : acceptable(g, g.startOf(words->rules.start()), false, {});
}

// --- the descent -------------------------------------------------------

// A procedure's entry stands at its depth; its tests and the terminals it
// takes stand one step in.
void recorder::enter(std::uint32_t procedure) {
    write(enterEvent{procedure, depth, callcheck::cCnt, now});
    ++depth;
}

testEvent recorder::testAt(const callcheck::descentTest& t) const {
    return {t.procedure, t.set, t.hit, callcheck::cCnt, depth - 1, now, std::nullopt, t.resolved};
}

// Parse's own test for the end stands at the root, with the procedures.
needEvent recorder::needAt(const callcheck::descentTest& t) const {
    return {t.procedure, t.term,      t.hit, callcheck::cCnt, t.procedure == 0 ? depth : depth - 1,
            now,         std::nullopt};
}

void recorder::tested(const callcheck::descentTest& t) {
    if (t.set == callcheck::noSet)
        write(needAt(t));
    else
        write(testAt(t));
}

// A miss fails the descent: of a set, where the procedure tested all of its
// sets; of a required terminal, where it tested that one.
void recorder::decides(const callcheck::descentTest& t) {
    if (t.set == callcheck::noSet) {
        needEvent e = needAt(t);
        if (!t.hit)
            e.failure = decision{now.term, grammar::only(t.term)};
        failsAt(now, e.failure);
        write(e);
        return;
    }
    testEvent e = testAt(t);
    if (!t.hit)
        e.failure = decision{now.term, words->testedBy(t.procedure)};
    failsAt(now, e.failure);
    write(e);
}

void recorder::took(std::int32_t term) {
    write(takeEvent{term, callcheck::cCnt, depth - 1, now});
}

void recorder::left(std::uint32_t procedure, bool recognised) {
    --depth;
    write(leaveEvent{procedure, depth, recognised, callcheck::cCnt});
}

// --- the shift-reduce parse ----------------------------------------------

namespace {

// How many entries of the stack a line shows, from the top: a JSON line
// a few, for a reader that keeps the stack itself; a line of text all of
// them, as lecture notes want it, for a text as short as the page steps
// through: past that a trace would grow with the square of the nesting.
constexpr std::size_t shownEntries = 6;
constexpr std::size_t wholeStacksUpTo = 2048;  // bytes of text

}  // namespace

std::size_t recorder::stackShown() const {
    return shown.json || text.size() > wholeStacksUpTo ? shownEntries : ~std::size_t{0};
}

// A shift pushes the state and the terminal it shifted; a reduction pops
// its right side and pushes the goto on its left. The lookahead of a shift
// is the lexeme before the one it read.
shiftEvent recorder::shiftAt(const shiftcheck::shiftStep& s) {
    const bool shifted = s.taken.kind == grammar::actionKind::shift;
    shiftEvent e{std::nullopt,
                 s.state,
                 shifted ? before : now,
                 s.taken,
                 s.next,
                 0,
                 0,
                 std::nullopt,
                 {},
                 false,
                 s.resolved,
                 std::nullopt};
    if (s.number > 0)
        e.number = s.number;
    if (shifted) {
        e.pushed = stackEntry{s.term, s.next};
    } else if (s.taken.kind == grammar::actionKind::reduce) {
        const grammar::production& p =
            words->rules.productions[static_cast<std::size_t>(s.taken.target)];
        e.popped = p.rhs.size();
        shiftStack.resize(shiftStack.size() - e.popped);
        e.pushed = stackEntry{p.lhs, s.next};
    }
    if (e.pushed)
        shiftStack.push_back(*e.pushed);
    e.depth = shiftStack.size();
    const std::size_t from = e.depth > stackShown() ? e.depth - stackShown() : 0;
    e.top.assign(shiftStack.begin() + static_cast<std::ptrdiff_t>(from), shiftStack.end());
    e.cut = from > 0;
    return e;
}

void recorder::moved(const shiftcheck::shiftStep& s) {
    const shiftEvent e = shiftAt(s);
    write(e);
}

void recorder::decides(const shiftcheck::shiftStep& s) {
    shiftEvent e = shiftAt(s);
    if (s.taken.kind == grammar::actionKind::error)
        e.failure = decision{now.term, words->shiftRows[static_cast<std::size_t>(s.state)]};
    failsAt(e.lookahead, e.failure);
    // A move that decides is one after which the parse would reduce for ever.
    e.loops = e.number.has_value();
    write(e);
}

// --- the table-driven LL(1) parse ----------------------------------------

// A step as the trace shows it: the stack before it, its top entries.
ll1Event recorder::ll1At(const grammar::ll1Step& s) const {
    const std::vector<grammar::symbol>& symbols = *s.stack;
    const std::size_t from = symbols.size() > stackShown() ? symbols.size() - stackShown() : 0;
    ll1Event e{std::nullopt, {symbols.begin() + static_cast<std::ptrdiff_t>(from), symbols.end()},
               from > 0,     symbols.size(),
               now,          s.action,
               s.production, s.resolved,
               std::nullopt};
    if (s.number > 0)
        e.number = s.number;
    return e;
}

void recorder::stepped(const grammar::ll1Step& s) {
    write(ll1At(s));
}

// The error: the terminal on top was not the one at hand, or no
// production of the nonterminal on top selects it.
void recorder::decides(const grammar::ll1Step& s) {
    ll1Event e = ll1At(s);
    if (s.action == grammar::ll1Action::error) {
        const grammar::symbol top = s.stack->back();
        const grammar::termSet expected =
            words->rules.isTerminal(top)
                ? grammar::only(top)
                : words->testedBy(static_cast<std::uint32_t>(words->rules.nonterminalIndex(top)));
        e.failure = decision{now.term, expected};
    }
    failsAt(now, e.failure);
    write(e);
}

}  // namespace exprtrace
