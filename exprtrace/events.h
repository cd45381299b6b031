// events: the trace as a model, one typed value an event, apart from how it
// is written. The recorder makes them from what the lexer and the parsers
// report; the text form and the JSON form each render every one, reading
// names from the vocabulary.
#pragma once

#include "exprtrace/lexemes.h"

#include "tablecheck/syntaxgraph.h"

#include "grammar/lr/tables.h"
#include "grammar/notation/grammar.h"
#include "grammar/parse/ll1watch.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exprtrace {

// The sections of a trace, in the order they come: the lexemes, each
// technique's run, the verdict.
enum class section : std::uint8_t { lexemes, walk, descent, shift, verdict, ll1 };
inline constexpr std::size_t sectionCnt = 6;

// How the descent runs: watched, as its section needs; as callcheck runs it,
// which takes less stack a level where the stack is scarce and gives its
// figures but not where it stopped; or not at all.
enum class descentWay : std::uint8_t { watched, unwatched, skipped };

// The option that shows each section, by the section's name; the descent
// and the shift-reduce parse also by the names earlier versions gave them.
struct sectionOption {
    std::string_view name;
    section shows;
};
inline constexpr sectionOption sectionOptions[] = {
    {"--lexemes", section::lexemes}, {"--walk", section::walk},   {"--descent", section::descent},
    {"--calls", section::descent},   {"--shift", section::shift}, {"--shifts", section::shift},
    {"--verdict", section::verdict}, {"--ll1", section::ll1},
};
inline std::optional<section> sectionOf(std::string_view option) {
    const auto* found = std::find_if(std::begin(sectionOptions), std::end(sectionOptions),
                                     [&](const sectionOption& o) { return o.name == option; });
    return found != std::end(sectionOptions) ? std::optional(found->shows) : std::nullopt;
}

// What one trace shows, and how.
struct options {
    std::bitset<sectionCnt> shown;
    bool json = false;
    descentWay descent = descentWay::watched;

    bool shows(section s) const { return shown[static_cast<std::size_t>(s)]; }
    options& show(section s) {
        shown.set(static_cast<std::size_t>(s));
        return *this;
    }
    static options of(std::initializer_list<section> sections, bool json = false) {
        options o;
        o.json = json;
        for (const section s : sections)
            o.show(s);
        return o;
    }
    static options all(bool json = false) {
        return of(
            {section::lexemes, section::walk, section::descent, section::shift, section::verdict},
            json);
    }
};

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

// Where a technique decides that the text fails: the terminal it found, and
// those it tested for there.
struct decision {
    std::int32_t found;
    grammar::termSet expected;
};

// The trace begins: the text form names the text, the JSON form the codes.
struct openingEvent {};

// A section begins: the text form heads its table.
struct headingEvent {
    section which;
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
    std::optional<std::int32_t> number;  // none: a pass the walk does not count
    std::optional<std::uint32_t> state;  // none: the first lexeme is no terminal
    tablecheck::stateKind kind = tablecheck::stateKind::choice;
    grammar::symbol diagram = grammar::noSymbol;  // the nonterminal whose diagram holds it
    lexemeInfo seen;                              // the lexeme the step looks at
    std::optional<lexemeInfo> read;               // what a reading step read
    std::optional<grammar::termSet> set;          // a choice's members
    bool hit = false;
    std::optional<std::int32_t> pushed;
    std::optional<std::int32_t> popped;
    std::optional<std::uint32_t> next;  // none: the walk ends here
    std::size_t depth = 0;              // the return stack after the step
    std::optional<std::int32_t> top;
    std::optional<int> result;          // the pass that decides: the walk's result
    std::optional<std::int32_t> needs;  // a state that needed another terminal: that one
    std::optional<decision> failure;    // where the walk fails
    bool resolved = false;              // a later choice of the diagram holds the terminal too
};

// A run that a guard or a limit of the lab's stopped says why, instead of
// what a program would print.
struct walkEndEvent {
    int result;
    std::int32_t steps;
    std::string output;
    std::string stops;
};

// The descent's events; level is how deep the line stands in the tree.
struct enterEvent {
    std::uint32_t procedure;
    std::int32_t depth;
    std::int32_t cCnt;
    lexemeInfo at;
};
struct testEvent {
    std::uint32_t procedure;
    std::uint32_t set;
    bool hit;
    std::int32_t cCnt;
    std::int32_t level;
    lexemeInfo at;
    std::optional<decision> failure;
    bool resolved = false;  // a later alternative holds the terminal too
};
// A terminal required without a set: R's ")" one step into R, parse's end
// at the root.
struct needEvent {
    std::uint32_t procedure;
    std::int32_t term;
    bool hit;
    std::int32_t cCnt;
    std::int32_t level;
    lexemeInfo at;
    std::optional<decision> failure;
};
struct takeEvent {
    std::int32_t term;
    std::int32_t cCnt;
    std::int32_t level;
    lexemeInfo at;
};
struct leaveEvent {
    std::uint32_t procedure;
    std::int32_t depth;
    bool recognised;
    std::int32_t cCnt;
};

struct descentEndEvent {
    int result;
    std::int32_t lexemes;
    std::int32_t cCnt;
    std::string output;
    std::string stops;
};

// An entry of the shift-reduce stack: a state, and the symbol that led to
// it (none for the bottom state).
struct stackEntry {
    grammar::symbol symbol;
    std::int32_t state;
};

// An action of the shift-reduce parse in a state on a lookahead: a shift,
// a reduction and its goto, the accept, or the error that ends it. What it
// pops and pushes rebuild the stack; top is the stack's top after it.
struct shiftEvent {
    std::optional<std::int32_t> number;  // none: the accept or the error, no moves
    std::int32_t state;
    lexemeInfo lookahead;
    grammar::action taken;
    std::int32_t next;  // the state on top after it
    std::size_t depth;  // the stack of states after it
    std::size_t popped;
    std::optional<stackEntry> pushed;
    std::vector<stackEntry> top;  // bottom first
    bool cut;                     // entries below top are left out
    bool resolved;                // the cell held more actions; the parse chose this one
    std::optional<decision> failure;
    bool loops = false;  // from this move on, the parse would reduce for ever
};

struct shiftEndEvent {
    int result;
    std::int32_t moves;
    std::string output;
    std::string stops;  // where the parse stopped rather than reduce for ever, or at a limit: why
};

// A step of the table-driven LL(1) parse: the stack it stood on (the top
// entries, bottom first, the end marker a symbol like the rest), the
// terminal at hand, and what it did: matched it, expanded the nonterminal
// on top, accepted, or failed.
struct ll1Event {
    std::optional<std::int32_t> number;  // none: the accept or the error, no steps
    std::vector<grammar::symbol> top;
    bool cut;           // entries below top are left out
    std::size_t depth;  // the stack's size
    lexemeInfo lookahead;
    grammar::ll1Action action;
    std::int32_t production;  // what an expansion expanded by
    bool resolved;            // the cell held more productions, and the first was taken
    std::optional<decision> failure;
};

struct ll1EndEvent {
    int result;
    std::int32_t steps;
    std::string output;
    std::string stops;
};

// The verdict, explained; and last, for scripts, the summary.
struct verdictEvent {
    const summary& figures;
};
struct summaryEvent {
    const summary& figures;
};

}  // namespace exprtrace
