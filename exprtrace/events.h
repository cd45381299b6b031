// events: the trace as a model, one value an event, apart from how it is
// written. The recorder makes them from what the lexer and the parsers
// report; the text form and the JSON form each render every one.
#pragma once

#include "exprtrace/lexemes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exprtrace {

// What the trace found, with the figures the programs print.
struct summary {
    std::int32_t textBytes = 0;
    int tableResult = 0;
    std::int32_t steps = 0;
    std::string tableOutput;  // exactly what tablecheck prints
    int callResult = 0;
    std::int32_t lexemes = 0;
    std::int32_t cCnt = 0;
    std::string callOutput;  // exactly what callcheck prints
    int shiftResult = 0;
    std::int32_t moves = 0;
    std::string shiftOutput;  // exactly what shiftcheck prints
    // Where each technique stopped, for a malformed text: the first byte of
    // the lexeme it stopped at (the length of the text at its end).
    std::int32_t walkStop = -1;
    std::int32_t callStop = -1;
    std::int32_t shiftStop = -1;
    lexemeInfo foundLexeme;  // that lexeme
    std::string found;       // its bytes: empty at the end of the text
    std::vector<std::int32_t> expected;
    std::string reason;  // one of reasonName's names
    std::string why;
    bool descentRan = false;  // callcheck's figures are here
    // The descent could not get the stack it needs: why (an errno value),
    // and how much it needed. The figures of callcheck are then missing.
    int stackError = 0;
    std::size_t stackBytes = 0;
    bool stackMeasured = false;  // stackBytes was measured, not bounded
};

// The trace begins: the text form names the text, the JSON form the codes.
struct openingEvent {};

// A part of the trace begins: the text form heads its table.
enum class part { lexemes, walk, descent, shifts, verdict };
struct headingEvent {
    part which;
};

// The lexer's automaton reads a value (endOfText at the end).
struct moveEvent {
    std::int32_t state;
    std::int32_t value;
    std::int32_t byte;
    std::int32_t next;
};

struct lexemeEvent {
    lexemeInfo lexeme;
    bool dropped;  // a run of blanks the analyzer drops
};

// A step of the walk, or the pass that decides it without counting as one.
struct stepEvent {
    std::optional<std::int32_t> number;  // none: the pass that decides
    std::optional<std::uint32_t> state;  // none: the first lexeme is no terminal
    std::string kind;
    char diagram = '\0';             // the grammar symbol whose diagram the state is in
    lexemeInfo seen;                 // the lexeme the step looks at
    std::optional<lexemeInfo> read;  // what a reading step read
    bool choice = false;
    std::vector<std::int32_t> set;  // a choice's members
    bool hit = false;
    std::int32_t pushed = -1;
    std::int32_t popped = -1;
    std::optional<std::uint32_t> next;  // none: the walk ends here
    std::size_t depth = 0;              // the return stack after the step
    std::optional<std::int32_t> top;
    int result = 0;           // for the pass that decides: the walk's result
    std::int32_t needs = -1;  // for a state that needs another terminal: the one it needs
    bool fails = false;
};

struct walkEndEvent {
    int result;
    std::int32_t steps;
    std::string output;
};

// The descent's events; level is how deep the line stands in the tree.
struct enterEvent {
    char procedure;
    std::int32_t depth;
    std::int32_t cCnt;
    lexemeInfo at;
};
struct testEvent {
    char procedure;
    std::uint32_t set;
    bool hit;
    std::int32_t cCnt;
    std::int32_t level;
    lexemeInfo at;
    bool fails;
};
struct needEvent {
    std::string procedure;  // R, or parse
    std::int32_t term;
    bool hit;
    std::int32_t cCnt;
    std::int32_t level;
    bool inside;  // a procedure's line, one step in
    lexemeInfo at;
};
struct takeEvent {
    std::int32_t term;
    std::int32_t cCnt;
    std::int32_t level;
    lexemeInfo at;
};
struct leaveEvent {
    char procedure;
    std::int32_t depth;
    bool recognised;
    std::int32_t cCnt;
};

struct descentEndEvent {
    int result;
    std::int32_t lexemes;
    std::int32_t cCnt;
    std::string output;
};

// An action of the shift-reduce parse in a state on a lookahead: a shift,
// a reduction and its goto, the accept, or the error that ends it.
struct shiftEvent {
    std::optional<std::int32_t> number;  // none: the accept or the error, no moves
    std::int32_t state;
    lexemeInfo lookahead;
    std::int32_t kind;    // shiftcheck::actionKind, as a number
    std::int32_t target;  // the state shifted to, or the production reduced by
    std::int32_t next;    // the state on top after it
    std::size_t depth;    // the stack of states after it
    std::string top;      // its top, states and symbols in turn
    bool fails;
};

struct shiftEndEvent {
    int result;
    std::int32_t moves;
    std::string output;
};

// The verdict, explained; and last, for scripts, the summary.
struct verdictEvent {
    const summary& figures;
};
struct summaryEvent {
    const summary& figures;
};

}  // namespace exprtrace
