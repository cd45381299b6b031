// recorder: what the tracer makes of the events of one text. It keeps what
// a line needs (the lexeme at hand, the walk's return stack, the depth of the
// descent) and writes one line an event, as text or as JSON, streaming: it
// holds nothing that grows with the trace, only with the nesting.
#pragma once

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

// A lexeme as the trace names it: its place among those handed out (0 for
// one the analyzer dropped), its codes, its text and its bytes [from, to).
struct lexemeInfo {
    std::int32_t index = 0;
    std::int32_t code = 0;  // the analyzer's
    std::int32_t term = 0;  // the terminal code the word list makes of it
    std::string text;
    std::int32_t from = 0;
    std::int32_t to = 0;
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
    void took(std::int32_t term);
    void left(char procedure, bool recognised);

    // The lexeme at hand: the last one handed out.
    const lexemeInfo& current() const { return now; }
    // The terminals that would have let the walk go on where it stopped.
    std::vector<std::int32_t> walkExpected() const;
    // The byte of the "(" that the walk left open last, or -1.
    std::int32_t openParen() const { return parens.empty() ? -1 : parens.back(); }

  private:
    std::string_view text;
    options shown;
    output& out;
    pass running = pass::lexemes;
    bool writing() const;

    // The lexer: the automaton's lexeme under way, the last two handed out.
    std::int32_t madeFrom = 0;
    lexemeInfo made;
    lexemeInfo now;
    lexemeInfo before;
    std::int32_t handed = 0;
    void writeLexeme(const lexemeInfo& l, bool dropped);

    // The walk: its return stack, the "(" it has accepted and not closed,
    // and what it did since it last read, to go back there.
    std::vector<std::int32_t> stack;
    std::vector<std::int32_t> parens;
    std::uint32_t readState = 0;
    bool hasRead = false;
    std::vector<std::int32_t> sinceRead;  // pushed values, and popped ones negated, minus one
    std::uint32_t endState = 0;
    int endResult = 0;
    void followStack(const walkStep& s, bool reads);
    void writeStep(const walkStep& s, const lexemeInfo& seen);

    // The descent: how deep it is.
    std::int32_t depth = 0;
    void writeCall(const std::string& what, const std::string& json, bool inside);
};

}  // namespace exprtrace
