// recorder: what the tracer makes of the events of one text. It keeps the
// model a line needs (the lexeme at hand, the walk's return stack, the depth
// of the descent), turns each report of the lexer and the parsers into an
// event of events.h, and has it written in the form asked for, streaming: it
// holds nothing that grows with the trace, only with the nesting. The event
// at which a technique decides that the text fails is marked as such.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/forms.h"
#include "exprtrace/lexemes.h"
#include "exprtrace/output.h"

#include "shiftcheck/shiftwatch.h"
#include "tablecheck/walkwatch.h"

#include "lexer/lexem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exprtrace {

// How the descent runs: watched, as the trace of its calls needs; as
// callcheck runs it, which takes less stack a level where the stack is
// scarce, and gives its figures but not where it stopped; or not at all.
enum class descentRun { watched, unwatched, skipped };

// What one trace shows, and how.
struct options {
    bool lexemes = true;
    bool walk = true;
    bool calls = true;
    bool verdict = true;
    bool json = false;
    descentRun descent = descentRun::watched;
    bool shifts = false;  // shiftcheck's moves; its figures are always had
};

// Writes events in one form or the other.
class writer {
  public:
    writer(std::string_view source, bool json, output& sink)
        : inJson(json), asText(source), asJson(source), out(sink) {}

    template <class event> void write(const event& e) {
        const std::string lines = inJson ? asJson.render(e) : asText.render(e);
        if (!lines.empty())
            out.line(lines);
    }

  private:
    bool inJson;
    textForm asText;
    jsonForm asJson;
    output& out;
};

// The runs over the text: the lexer alone, the walk, the descent, the
// shift-reduce parse.
enum class pass { lexemes, walk, calls, shifts };

class recorder {
  public:
    recorder(std::string_view source, const options& asked, writer& forms);

    // A run begins: lexemes are counted from one again.
    void begin(pass p);

    void lexStart(std::int32_t byte);
    void lexMove(std::int32_t state, std::int32_t value, std::int32_t next, std::int32_t byte);
    void lexEnd(const lexer::lexem& made);
    void lexeme(const lexer::lexem& handed);
    void step(const tablecheck::walkStep& s);
    void walkEnd(std::uint32_t state, int result);
    void enter(char procedure);
    void tested(char procedure, std::uint32_t set, bool hit);
    void needed(char procedure, std::int32_t term, bool hit);
    void took(std::int32_t term);
    void left(char procedure, bool recognised);
    void moved(const shiftcheck::shiftStep& s);

    // The lexeme at hand: the last one handed out, and the one before it.
    const lexemeInfo& current() const { return now; }
    bool hasPrevious() const { return now.index > 1; }
    const lexemeInfo& previous() const { return before; }
    // "(" minus ")" among the lexemes before the current one, and the byte of
    // the innermost "(" among them still open (-1: none).
    std::int32_t openBefore() const { return open; }
    std::int32_t innermostOpen() const { return parens.empty() ? -1 : parens.back(); }
    // The terminals that would have let the walk go on where it stopped.
    std::vector<std::int32_t> walkExpected() const;

  private:
    std::string_view text;
    options shown;
    writer& forms;
    pass running = pass::lexemes;
    bool writing() const;

    // The lexer: the automaton's lexeme under way, the last two handed out,
    // and the parentheses before the current one.
    std::int32_t madeFrom = 0;
    lexemeInfo made;
    lexemeInfo now;
    lexemeInfo before;
    std::int32_t handed = 0;
    std::int32_t open = 0;
    std::vector<std::int32_t> parens;
    void countParens(const lexemeInfo& l);

    // The walk: its return stack, and what it did to it since it last read,
    // so that the verdict can go back there to ask what would have fitted.
    std::vector<std::int32_t> stack;
    std::uint32_t readState = 0;
    bool hasRead = false;
    std::vector<std::int32_t> sinceRead;  // pushed values, and popped ones negated, minus one
    std::uint32_t endState = 0;
    int endResult = 0;
    void followStack(const tablecheck::walkStep& s);
    stepEvent stepAt(std::uint32_t state, const lexemeInfo& seen) const;
    void writeDecision(std::uint32_t state, int result);

    // The descent: how deep it is.
    std::int32_t depth = 0;

    // The shift-reduce parse: its stack of states, and the symbol each
    // state but the first was reached on.
    std::vector<std::int32_t> shiftStates;
    std::vector<std::int32_t> shiftSymbols;
    void followShifts(const shiftcheck::shiftStep& s);
};

}  // namespace exprtrace
