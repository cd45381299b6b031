// recorder: the watcher the tracer gives the lexer and the parsers, which
// turns what they report into the events of events.h and has them written
// in the form asked for, streaming. It keeps the model a line needs (the
// lexeme at hand, the walk's return stack, the depth of the descent, the
// shift-reduce stack), and nothing that grows with the trace, only with the
// nesting. Each parser tells it where it decides; the recorder adds what it
// found there and what it tested for. Parsers hold it by reference
// (parserWith<recorder&>); a recorder made without a text is a null one,
// which keeps and writes nothing, for the probes that measure the stack.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/forms.h"
#include "exprtrace/lexemes.h"
#include "exprtrace/vocabulary.h"

#include "callcheck/descentwatch.h"
#include "shiftcheck/shiftwatch.h"
#include "tablecheck/walkwatch.h"

#include "lexer/lexem.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace exprtrace {

class recorder {
  public:
    recorder() = default;
    recorder(std::string_view source, const vocabulary& words, const options& asked, writer& forms);
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;
    ~recorder() = default;

    // A run begins: lexemes are counted from one again.
    void begin(section running);
    const vocabulary& vocabularyOf() const { return *words; }

    // The lexer.
    void lexStart(std::int32_t byte);
    void lexMove(std::int32_t state, std::int32_t value, std::int32_t next, std::int32_t byte);
    void lexEnd(const lexer::lexem& made);
    void lexeme(const lexer::lexem& handed);
    // The walk.
    void step(const tablecheck::walkStep& s);
    void decides(const tablecheck::walkStep& s, int result);
    // The descent.
    void enter(std::uint32_t procedure);
    void tested(const callcheck::descentTest& t);
    void took(std::int32_t term);
    void left(std::uint32_t procedure, bool recognised);
    void decides(const callcheck::descentTest& t);
    // The shift-reduce parse.
    void moved(const shiftcheck::shiftStep& s);
    void decides(const shiftcheck::shiftStep& s);
    // The table-driven LL(1) parse.
    void stepped(const grammar::ll1Step& s);
    void decides(const grammar::ll1Step& s);

    // Where the run under way decided that the text fails, if it has: the
    // lexeme, and what it found there and tested for.
    struct failed {
        lexemeInfo at;
        decision what;
    };
    const std::optional<failed>& failure() const { return fail; }

    // The lexeme at hand: the last one handed out, and the one before it.
    const lexemeInfo& current() const { return now; }
    bool hasPrevious() const { return now.index > 1; }
    const lexemeInfo& previous() const { return before; }
    // "(" minus ")" among the lexemes before the current one, and the byte of
    // the innermost "(" among them still open (-1: none).
    std::int32_t openBefore() const { return open; }
    std::int32_t innermostOpen() const { return parens.empty() ? -1 : parens.back(); }
    // The terminals that would have let the walk go on where it read last.
    std::vector<std::int32_t> walkExpected() const;

  private:
    std::string_view text;
    const vocabulary* words = &programsVocabulary();
    options shown;
    writer* forms = nullptr;
    section running = section::lexemes;
    std::optional<failed> fail;
    void failsAt(const lexemeInfo& at, const std::optional<decision>& what) {
        if (what)
            fail = failed{at, *what};
    }
    bool writing() const { return forms != nullptr && shown.shows(running); }
    std::size_t stackShown() const;
    template <class event> void write(const event& e) {
        if (writing())
            forms->write(e);
    }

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
    // The stack as it stood at the last read: its entries below lowSinceRead
    // are still there, and those popped since above it are kept, the
    // highest first; what grows with the nesting, not with the steps.
    std::size_t lowSinceRead = 0;
    std::vector<std::int32_t> poppedSinceRead;
    std::uint32_t endState = 0;
    int endResult = 0;
    void followStack(const tablecheck::walkStep& s);
    stepEvent stepAt(const tablecheck::walkStep& s) const;
    grammar::termSet walkTested(const tablecheck::walkStep& s, int result) const;

    // The descent: how deep it is.
    std::int32_t depth = 0;
    testEvent testAt(const callcheck::descentTest& t) const;
    needEvent needAt(const callcheck::descentTest& t) const;

    // The shift-reduce parse: its stack, bottom first.
    std::vector<stackEntry> shiftStack;
    shiftEvent shiftAt(const shiftcheck::shiftStep& s);

    ll1Event ll1At(const grammar::ll1Step& s) const;
};

}  // namespace exprtrace
