/*
 * Replays an example text through a parser and tells whether the run passes a given conflict. Each
 * of the two questions makes a parser with a watcher that looks at every step it is told of and
 * sets a flag in the caller, while a reader feeds it the example's terminals. Whether the run
 * accepts or fails is ignored; only the flag is returned.
 */
#include "exprlab/meets.h"

#include "exprlab/labll1.h"
#include "exprlab/labshift.h"

#include "lexer/terminal.h"

namespace exprlab {

namespace {

// The example's terminals, then the end for as long as it is asked for.
class reader {
  public:
    // Keeps a reference, so the example has to outlive the run.
    explicit reader(const grammar::terminals& text) : text(text) {}
    std::int32_t operator()() { return at < text.size() ? text[at++] : lexer::termEnd; }

  private:
    const grammar::terminals& text;
    std::size_t at = 0;
};

struct ll1Meeting : grammar::silentLL1 {
    grammar::symbol nonterminal;
    grammar::symbol terminal;
    // The watcher's functions are const and the parser is handed a temporary, so the finding goes
    // out through a pointer to the caller's flag.
    bool* met;
    // On an expansion the top of the stack is the nonterminal being expanded.
    void stepped(const grammar::ll1Step& s) const {
        if (s.action == grammar::ll1Action::expand && s.stack->back() == nonterminal &&
            s.term == terminal)
            *met = true;
    }
};

struct shiftMeeting : shiftcheck::silentShift {
    std::int32_t state;
    grammar::symbol terminal;
    bool* met;
    void moved(const shiftcheck::shiftStep& s) const { see(s); }
    void decides(const shiftcheck::shiftStep& s) const { see(s); }
    void see(const shiftcheck::shiftStep& s) const {
        if (s.state == state && (terminal == grammar::noSymbol || s.term == terminal))
            *met = true;
    }
};

}  // namespace

bool ll1RunMeets(const grammar::analysis& a, const grammar::terminals& example,
                 grammar::symbol nonterminal, grammar::symbol terminal) {
    // A grammar with such a cycle gets false without a run.
    if (a.props.leftCycle)
        return false;
    bool met = false;
    ll1Parser<ll1Meeting> parser(a.rules, a.derivedLexer, a.selections,
                                 ll1Meeting{{}, nonterminal, terminal, &met},
                                 grammar::runStepsFor(example.size()));
    (void)parser.run(reader(example));
    return met;
}

bool shiftRunMeets(const grammar::analysis& a, const grammar::terminals& example, std::size_t state,
                   grammar::symbol terminal, const grammar::parseTable* table) {
    if (a.props.selfCycle)
        return false;
    bool met = false;
    shiftParser<shiftMeeting> parser(
        a.rules, a.derivedLexer, table != nullptr ? *table : a.slr.cells,
        shiftMeeting{{}, static_cast<std::int32_t>(state), terminal, &met},
        grammar::runStepsFor(example.size()));
    (void)parser.run(reader(example));
    return met;
}

}  // namespace exprlab
