// lexicon: the lexer of a grammar, derived from exactly its terminals, in
// the lexer's own terms: a graph of states whose arcs carry character
// classes and lead to states or to final codes, which the expression
// analyzer installs in place of its own; and the word list that turns a
// lexeme into the grammar's terminal.
//
// Blanks separate lexemes; at each place the longest lexeme wins, and a
// word wins a tie with an identifier or a number: a word spelt as an
// identifier (as a number) is read as one and turned into the word by the
// word list, as the programs turn "+" into its terminal, so that "if" is
// the keyword and "iffy" an identifier. Without identifier in the
// grammar, letters lex as its words alone. A word of brackets ends with
// the parenthesis code, a word of letters and digits with the keyword
// code, any other word with the operator code; a character that begins no
// terminal is rejected. The automaton is the smallest that does this, its
// states numbered from the start, breadth first, each depth by final code:
// the built-in grammar's is the programs' own.
#pragma once

#include "grammar/notation/grammar.h"

#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/terminal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grammar {

class lexicon {
  public:
    lexer::lexerGraph graph;
    // The words read along an identifier's arcs, or a number's, and told
    // apart from them by the word list.
    std::vector<std::string> asIdentifiers;
    std::vector<std::string> asNumbers;

    lexicon() = default;
    explicit lexicon(const grammar& g);

    // The grammar's terminal of a lexeme the analyzer hands out: a word
    // where its text is one, else the end, an identifier or a number; a
    // rejected character keeps its negative code.
    std::int32_t terminalOf(const lexer::lexem& l) const;

  private:
    lexer::wordLookup words;
    symbol identifier = noSymbol;
    symbol number = noSymbol;
};

// A text as a grammar's lexer reads it: its terminals, the end left out,
// and the bytes each lexeme was read from; where a byte begins no
// terminal, those before it, rejected saying so.
struct lexedText {
    std::vector<symbol> terminals;
    std::vector<std::string> words;
    bool rejected = false;
};
lexedText lexed(const lexicon& l, const std::string& text);

// What a final code of a derived lexer stands for: "number", "identifier",
// "parenthesis", "operator", "blanks", "keyword".
std::string finalCodeName(std::int32_t code);

}  // namespace grammar
