/*
 * Turns the events of a trace into the lines of its readable form, through render overloads chosen
 * by the event's type. The row helpers fix the column widths, and the headings of the walk, the
 * lexemes, the shift-reduce and the LL(1) tables pass through the same helpers as their rows, so a
 * width changed there moves both together. Nothing is remembered from one event to the next: an
 * event brings its own numbers, stack and marks, and the text and the vocabulary serve to quote or
 * name what it refers to. The last line returned carries no line end.
 */
#include "exprtrace/forms.h"

#include "exprtrace/columns.h"
#include "exprtrace/explain.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "tablecheck/parser.h"

#include "grammar/notation/writer.h"

#include <algorithm>

namespace exprtrace {

namespace {

// A lexeme in a column of a table: never wider than this, so that however
// long an identifier is, the columns after it stay where they are.
constexpr std::size_t lexemeWidth = 10;
// Counted in bytes of the text itself, before shownText makes them fit to print, so it is no limit
// on the width of the line.
constexpr std::size_t headingBytes = 60;
// The tree is indented as deep as a reader can follow, and no deeper: the
// depth column says how deep it really is.
constexpr std::int32_t deepestIndent = 30;

// A plain pointer, so wherever it follows a literal it is wrapped in std::string first: two
// character pointers cannot be added.
const char* const failsHere = "<- fails here";

// One line of the walk's table: the return stack as its depth and its top.
// Every field is at most its width less one, so that one blank at least
// stands between two columns.
std::string walkRow(const std::string& step, const std::string& state, const std::string& kind,
                    const std::string& at, const std::string& action, const std::string& depth,
                    const std::string& top, const std::string& note) {
    // The action gets the widest column because a set's label, a read, a push and a pop can all
    // have to fit in it.
    std::string row = "  " + right(step, 7) + "  " + right(state, 5) + "  " + column(kind, 14) +
                      column(at, lexemeWidth + 1) + column(action, 40) + right(depth, 5) + "  ";
    // The top is padded only when a note follows it, so that rows without a note do not end in
    // blanks.
    return note.empty() ? row + top : row + padded(top, 6) + note;
}

// One line of the lexemes' table.
std::string lexemeRow(const std::string& index, const std::string& bytes, const std::string& code,
                      const std::string& terminal, const std::string& text) {
    // The text stands last because it is the one field given no width: a long lexeme then pushes
    // nothing out of place.
    return "  " + right(index, 6) + "  " + padded(bytes, 14) + right(code, 11) + "  " +
           column(terminal, 16) + text;
}

// One line of the shift-reduce parse's table.
std::string shiftRow(const std::string& move, const std::string& state, const std::string& at,
                     const std::string& action, const std::string& stack) {
    // The stack comes last and unpadded, since it lengthens with the nesting and has no width that
    // would suit every row.
    return "  " + right(move, 7) + "  " + right(state, 5) + "  " + column(at, lexemeWidth + 1) +
           column(action, 36) + stack;
}

// One line of the LL(1) parse's table: the stack, the input from the
// lexeme at hand, and what the step did.
// A stack longer than its column wraps within it, at a blank, onto lines
// of its own: no symbol is left out.
std::string ll1Row(const std::string& step, const std::string& stack, const std::string& input,
                   const std::string& action) {
    // The longest piece of the stack that a line takes when there is a blank to break at; the
    // column is two wider, which keeps it apart from the input.
    constexpr std::size_t width = 28;
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // With 40 characters and blanks at 10, 20 and 30, the search back from 28 finds 20: the first
    // piece is characters 0 to 19, and the 19 left from 21 on fit, which ends the loop.
    while (stack.size() - from > width) {
        std::size_t blank = stack.rfind(' ', from + width);
        // A blank at or before from is the one the last piece ended at, or none that helps. Taking
        // it would leave from where it was and the loop would not end, so the search goes forward
        // instead and the piece runs over the width rather than splitting a name.
        blank = blank == std::string::npos || blank <= from ? stack.find(' ', from + width) : blank;
        // One name fills the rest of the stack: it is left whole for the last piece.
        if (blank == std::string::npos)
            break;
        pieces.push_back(stack.substr(from, blank - from));
        // The blank itself is dropped. It lies within the string, so from is at most the string's
        // size, and both the subtraction above and the substr below stay valid.
        from = blank + 1;
    }
    // Runs for an empty stack too, so pieces[0] exists whatever the loop did.
    pieces.push_back(stack.substr(from));
    std::string out =
        "  " + right(step, 7) + "  " + column(pieces[0], width + 2) + column(input, 22) + action;
    // Eleven blanks are the two of the margin, the seven of the step and the two after it, which
    // puts each further piece right under the first.
    for (std::size_t k = 1; k < pieces.size(); ++k)
        out += "\n" + std::string(11, ' ') + pieces[k];
    return out;
}

// A line of the descent's tree: a procedure's entry at its depth, its tests
// and the terminals it takes one step in.
std::string descentRow(std::int32_t cCnt, std::int32_t level, bool inside,
                       const std::string& what) {
    // What happens inside a procedure stands one level further in than its entry. At level 3 a
    // test is indented by 4 levels, or 8 blanks; at level 50 an entry gets 30 levels, or 60
    // blanks, while the depth column still says 50.
    const std::int32_t indent = std::min(level, deepestIndent) + (inside ? 1 : 0);
    return "  " + right(number(cCnt), 7) + right(number(level), 7) + "  " +
           std::string(static_cast<std::size_t>(2 * indent), ' ') + what;
}

// Builds the action from the parts the event has, parted by commas: a read of x with a push of 12
// that goes on to state 40 gives "read x, push 12 -> 40", and a step with none of them gives just
// "-> 40".
std::string normalAction(const vocabulary& words, const stepEvent& e, const std::string& read) {
    std::string action;
    // A conflict is told only on a hit, where the choice mattered; a miss reads " no" whether or
    // not the set was in one.
    if (e.set)
        action = words.setLabel(*e.set) +
                 (e.hit ? e.resolved ? " yes, first of a conflict" : " yes" : " no");
    // Replaces the set's label rather than adding to it: of a step that has both, the read is what
    // is shown.
    if (e.read)
        action = "read " + read;
    if (e.pushed)
        action += (action.empty() ? "" : ", ") + std::string("push ") + number(*e.pushed);
    if (e.popped)
        action += (action.empty() ? "" : ", ") + std::string("pop ") + number(*e.popped);
    // Without a next state the step has nowhere to go, and the row says so even though it counts
    // as a step.
    return action + (action.empty() ? "" : " ") + "-> " + (e.next ? number(*e.next) : "fail");
}

// What the pass that ends the walk without a step did.
std::string decidingAction(const vocabulary& words, const stepEvent& e, const std::string& read) {
    // The caller comes here for an event without a number, and such an event must have its result
    // set, as it is read unchecked.
    switch (*e.result) {
    case 0:
        return "stack empty, text ended -> well-formed";
    case tablecheck::textLeftOver:
        return (e.read ? "read " + read + ", " : std::string()) +
               "stack empty, text goes on -> fail";
    // This result must come with the terminal that was needed, since needs is read unchecked as
    // well.
    case tablecheck::wrongTerminal:
        return "needs " + words.terminalName(*e.needs) + " -> fail";
    default:
        // Without a state the walk was refused at its first read, before it had a row of its own
        // to name, so the lexeme is left to the column beside it.
        return e.state ? "read " + read + ": rejected -> fail" : "rejected -> fail";
    }
}

// Writes each entry as its symbol and then its state. The bottom entry has no symbol, so a stack
// of state 0 and then E with state 3 reads "0 E 3"; when the lower part is cut off, "..." stands
// in front.
std::string stackEntries(const vocabulary& words, const shiftEvent& e) {
    std::string out = e.cut ? "..." : "";
    for (const stackEntry& entry : e.top) {
        if (entry.symbol != grammar::noSymbol)
            out += (out.empty() ? "" : " ") + std::string(words.rules.shortNameOf(entry.symbol));
        out += (out.empty() ? "" : " ") + number(entry.state);
    }
    return out;
}

}  // namespace

// The limit is one less than the column the tables give a lexeme, which leaves the blank between
// it and the next column.
std::string textForm::shown(const lexemeInfo& l) const {
    return shownLexeme(l, text, lexemeWidth);
}

std::string textForm::walkHeading() {
    return walkRow("step", "state", "kind", "at", "action", "depth", "top", "");
}

// The text as the first line shows it: whole when short.
std::string textForm::render(const openingEvent& /*e*/) const {
    // The cut is made before the bytes are made printable, so the dots depend on the text's size
    // alone: 60 bytes are shown whole, 61 get the dots.
    const std::string head = shownText(text.substr(0, headingBytes));
    return "Text (" + counted(static_cast<std::int64_t>(text.size()), "byte") + "): " + head +
           (text.size() > headingBytes ? " ..." : "");
}

std::string textForm::render(const headingEvent& e) const {
    // Each heading opens with a line end, which sets its section off from the lines before it by a
    // blank line.
    switch (e.which) {
    case section::lexemes:
        return "\nLexemes (the analyzer's code; the terminal the word list makes of it)\n" +
               lexemeRow("#", "bytes", "analyzer", "terminal", "text");
    case section::walk:
        return "\nTable walk (" + words.walkRunner +
               "); the return stack after each step: its depth and top\n" + walkHeading();
    case section::descent:
        // Written by hand, not by descentRow, so it must be kept in step with it: a margin of two,
        // then two columns of seven, each right-aligned.
        return "\nRecursive descent (" + words.descentRunner + ")\n     cCnt  depth";
    case section::shift:
        return "\nShift-reduce parse (" + words.shiftRunner +
               "); the stack after each move, states and symbols, bottom first\n" +
               shiftRow("move", "state", "at", "action", "stack");
    case section::ll1:
        return "\nTable-driven LL(1) parse (" + words.ll1Runner +
               "); the stack before each step, its top last, and the input from the lexeme at "
               "hand\n" +
               ll1Row("step", "stack", "input", "action");
    default:
        return "\nVerdict";
    }
}

std::string textForm::render(const lexemeEvent& e) const {
    const lexemeInfo& l = e.lexeme;
    // Dropped blanks are no terminal of the grammar, so neither their term nor their index is
    // shown.
    const std::string what =
        e.dropped ? "blanks, dropped" : number(l.term) + " " + words.terminalName(l.term);
    return lexemeRow(e.dropped ? "-" : number(l.index), number(l.from) + "-" + number(l.to),
                     number(l.code), what, isEnd(l) ? "<end>" : shownText(bytesOf(l, text)));
}

std::string textForm::render(const stepEvent& e) const {
    const std::string read = e.read ? shown(*e.read) : "";
    const std::string depth = number(static_cast<std::int64_t>(e.depth));
    const std::string top = e.top ? number(*e.top) : "-";
    const std::string kind = e.state ? kindName(e.kind) : "first read";
    // A numbered event is a counted step and must have its state too. An event without a number is
    // the pass that ended the walk, and its state may be missing when that was the first read.
    if (e.number)
        return walkRow(number(*e.number), number(*e.state), kind, shown(e.seen),
                       normalAction(words, e, read), depth, top, e.failure ? failsHere : "");
    return walkRow("-", e.state ? number(*e.state) : "-", kind, shown(e.seen),
                   decidingAction(words, e, read), depth, top,
                   e.failure ? "<- fails here, not counted as a step"
                             : "<- ends here, not counted as a step");
}

// A non-empty stops tells that the program did not get as far as printing, and takes the place of
// its output. The other end events are read the same way.
std::string textForm::render(const walkEndEvent& e) const {
    return "  " + words.walkRunner +
           (e.stops.empty() ? " prints " + jsonString(e.output) : " stops: " + e.stops);
}

std::string textForm::render(const enterEvent& e) const {
    return descentRow(e.cCnt, e.depth, false, words.procedureName(e.procedure));
}

// The event names its set by position, so e.set must be an index into the vocabulary's sets.
std::string textForm::render(const testEvent& e) const {
    const descentSet& set = words.sets[e.set];
    return descentRow(e.cCnt, e.level, true,
                      words.procedureName(e.procedure) + " " + set.name + " " +
                          words.setLabel(set.members) + (e.hit ? " yes  " : " no  ") + shown(e.at) +
                          (e.resolved ? "  (conflict: the first alternative taken)" : "") +
                          (e.failure ? "  " + std::string(failsHere) : ""));
}

std::string textForm::render(const needEvent& e) const {
    // A need that belongs to procedure 0 is not inside any procedure and keeps the indent of its
    // level; others stand one further in.
    return descentRow(e.cCnt, e.level, e.procedure != 0,
                      words.procedureName(e.procedure) + " needs " + words.terminalName(e.term) +
                          (e.hit ? " yes  " : " no  ") + shown(e.at) +
                          (e.failure ? "  " + std::string(failsHere) : ""));
}

std::string textForm::render(const takeEvent& e) const {
    return descentRow(e.cCnt, e.level, true, "take " + shown(e.at));
}

std::string textForm::render(const leaveEvent& e) const {
    // Indented like the entry, not like the tests, so a procedure's two lines stand at the same
    // column and enclose what it did.
    return descentRow(e.cCnt, e.depth, false,
                      words.procedureName(e.procedure) + (e.recognised ? " returns" : " fails"));
}

std::string textForm::render(const descentEndEvent& e) const {
    return "  " + words.descentRunner +
           (e.stops.empty() ? " prints " + jsonString(e.output) : " stops: " + e.stops);
}

// The target of a reduction is the index of its production, and next is the state gone to after
// it; for a shift, next is the state shifted to.
std::string textForm::shiftAction(const shiftEvent& e) const {
    switch (e.taken.kind) {
    case grammar::actionKind::shift:
        return "shift " + number(e.next);
    case grammar::actionKind::reduce:
        return "reduce " +
               grammar::productionText(words.rules, static_cast<std::size_t>(e.taken.target)) +
               ", goto " + number(e.next);
    case grammar::actionKind::accept:
        return "accept";
    default:
        return "no action: error";
    }
}

std::string textForm::render(const shiftEvent& e) const {
    // A failure takes precedence over a loop, so a row has at most one of the two notes.
    return shiftRow(e.number ? number(*e.number) : "-", number(e.state), shown(e.lookahead),
                    shiftAction(e) + (e.resolved ? " (conflict resolved)" : ""),
                    stackEntries(words, e) + (e.failure ? "  " + std::string(failsHere)
                                              : e.loops ? "  <- reduces for ever from here"
                                                        : ""));
}

std::string textForm::render(const shiftEndEvent& e) const {
    return "  " + words.shiftRunner +
           (e.stops.empty() ? " prints " + jsonString(e.output) : " stops: " + e.stops);
}

std::string textForm::render(const ll1Event& e) const {
    std::string stack = e.cut ? "..." : "";
    for (const grammar::symbol s : e.top)
        stack += (stack.empty() ? "" : " ") + words.terminalOrSymbolName(s);
    // The end has no bytes to quote, so it is settled first. Otherwise the rest of the text is
    // shown, cut to 20 to stay within its column of 22.
    const std::string input =
        isEnd(e.lookahead)
            ? "<end>"
            : cut(shownText(text.substr(static_cast<std::size_t>(e.lookahead.from))), 20);
    std::string action;
    switch (e.action) {
    case grammar::ll1Action::match:
        action = "match " + words.terminalName(e.lookahead.term);
        break;
    case grammar::ll1Action::expand:
        action = "expand " +
                 grammar::productionText(words.rules, static_cast<std::size_t>(e.production)) +
                 (e.resolved ? " (conflict: the first production taken)" : "");
        break;
    case grammar::ll1Action::accept:
        action = "accept";
        break;
    default: {
        // A terminal on top that the lexeme is not, or an empty cell.
        const grammar::symbol top = e.top.empty() ? grammar::noSymbol : e.top.back();
        // A lexeme the grammar has no terminal for has no name to look up, and is called "error".
        const std::string found = words.rules.isTerminal(e.lookahead.term)
                                      ? words.terminalName(e.lookahead.term)
                                      : "error";
        // A terminal on top had to be matched and was not; with a nonterminal E on top and ")" at
        // hand, the table had no production, told as "empty cell [E, )]". The mark is added here
        // whatever the event's failure flag says.
        action = (top != grammar::noSymbol && words.rules.isTerminal(top)
                      ? "no match for " + words.terminalName(top)
                      : "empty cell [" + words.terminalOrSymbolName(top) + ", " + found + "]") +
                 ": error  " + std::string(failsHere);
    }
    }
    return ll1Row(e.number ? number(*e.number) : "-", stack, input, action);
}

std::string textForm::render(const ll1EndEvent& e) const {
    return "  " + words.ll1Runner +
           (e.stops.empty() ? " prints " + jsonString(e.output) : " stops: " + e.stops);
}

std::string textForm::render(const verdictEvent& e) const {
    const summary& sum = e.figures;
    std::string lines;
    // The walk's result decides how the verdict opens; an explanation is asked for only when it
    // failed, as only then was a reason filled in.
    if (sum.tableResult == 0)
        lines = "  well-formed\n";
    else
        for (const std::string& line : explanation(text, sum))
            lines += "  " + line + "\n";
    lines += "  tablecheck prints " + jsonString(sum.tableOutput) + ": " +
             (sum.tableResult == 0 ? "All right." : "Error.") + " after " +
             counted(sum.steps, "step") + " of the walk";
    // The descent may not have run, and then its figures mean nothing and its line is left out.
    // The line ends are put before these lines, so the verdict ends without one.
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
