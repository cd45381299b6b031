// recorder: what the tracer makes of the events of one text. It keeps what
// a line needs (the lexeme at hand, the walk's return stack, the depth of the
// descent) and writes one line an event, as text or as JSON, streaming: it
// holds nothing that grows with the trace, only with the nesting. The event
// at which a technique decides that the text fails is marked as such.
#pragma once

#include "exprtrace/lexemes.h"
#include "exprtrace/output.h"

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
};

struct walkStep {
    std::int32_t number;
    std::uint32_t state;
    std::int32_t term;
    bool hit;
    std::int32_t pushed;  // -1: nothing
    std::int32_t popped;  // -1: nothing
    std::uint32_t next;
};

// The three runs over the text: the lexer alone, the walk, the descent.
enum class pass { lexemes, walk, calls };

class recorder {
  public:
    recorder(std::string_view source, const options& asked, output& sink);

    // The heads of the walk's and the descent's tables in the text form.
    static std::string walkHeading();
    static std::string descentHeading();

    // A run begins: lexemes are counted from one again.
    void begin(pass p);

    void lexStart(std::int32_t byte);
    void lexMove(std::int32_t state, std::int32_t value, std::int32_t next, std::int32_t byte);
    void lexEnd(const lexer::lexem& made);
    void lexeme(const lexer::lexem& handed);
    void step(const walkStep& s);
    void walkEnd(std::uint32_t state, int result);
    void enter(char procedure);
    void tested(char procedure, std::uint32_t set, bool hit);
    void needed(char procedure, std::int32_t term, bool hit);
    void took(std::int32_t term);
    void left(char procedure, bool recognised);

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
    output& out;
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
    void writeLexeme(const lexemeInfo& l, bool dropped);
    std::string display(const lexemeInfo& l) const;

    // The walk: its return stack, and what it did since it last read, to go
    // back there.
    std::vector<std::int32_t> stack;
    std::uint32_t readState = 0;
    bool hasRead = false;
    std::vector<std::int32_t> sinceRead;  // pushed values, and popped ones negated, minus one
    std::uint32_t endState = 0;
    int endResult = 0;
    void followStack(const walkStep& s, bool reads);
    void writeStep(const walkStep& s, const lexemeInfo& seen);
    void writeDecision(std::uint32_t state, int result);
    std::string stackColumn() const;
    jsonEvent& stepFields(jsonEvent& e, const lexemeInfo& seen, std::int32_t term) const;
    void stackFields(jsonEvent& e) const;

    // The descent: how deep it is.
    std::int32_t depth = 0;
    void writeCall(const std::string& what, const std::string& json, bool inside);
};

}  // namespace exprtrace
