// lexAnalyzer: the lexical analyzer of the expression language. It installs a
// six-state graph in an fAutomat, drops runs of blanks, and gives the end of
// the text, identifiers and numbers the codes 0, 1 and 2. Parentheses,
// operators and rejected characters keep their automaton codes. Every
// getLexem counts one lexeme in lCnt.
#pragma once

#include "lexer/fautomat.h"
#include "lexer/lexem.h"
#include "lexer/textreader.h"

#include <cstdint>
#include <memory>

namespace lexer {

// Lexemes handed out by every analyzer of the process; never reset.
extern std::int32_t lCnt;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Codes of the automaton's lexemes with the expression graph.
inline constexpr std::int32_t faNumber = -2;
inline constexpr std::int32_t faIdent = -3;
inline constexpr std::int32_t faParen = -4;
inline constexpr std::int32_t faOperator = -5;
inline constexpr std::int32_t faBlanks = -6;

class lexAnalyzer {
  public:
    std::unique_ptr<fAutomat> fa;
    bool again = false;  // another lexeme is due within the same getLexem
    lexem curLexem;

    explicit lexAnalyzer(textReader& reader);
    lexAnalyzer(const lexAnalyzer&) = delete;
    lexAnalyzer& operator=(const lexAnalyzer&) = delete;
    ~lexAnalyzer() = default;

    // Code 0, 1, 2, -4, -5 or the reject code; never a run of blanks.
    lexem getLexem();
};

}  // namespace lexer
