// lexAnalyzer: the lexical analyzer of the expression language. It installs a
// six-state graph in an fAutomat, drops runs of blanks, and gives the end of
// the text, identifiers and numbers the codes 0, 1 and 2. Parentheses,
// operators and rejected characters keep their automaton codes. Every
// getLexem counts one lexeme in lCnt.
#pragma once

#include "lexer/facodes.h"
#include "lexer/fautomat.h"
#include "lexer/lexem.h"
#include "lexer/terminal.h"
#include "lexer/textreader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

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
    lexem getLexem() {
        silent quiet;
        return getLexem(quiet);
    }
    // The same, reporting the automaton's moves and the lexeme to a watcher.
    template <lexWatcher watcher> lexem getLexem(watcher& watch);
};

// The end, identifiers and numbers get the codes 0, 1 and 2; every other
// code stays. Their automaton codes stand next to each other, -3 to -1.
constexpr std::int32_t languageCode(std::int32_t code) {
    constexpr std::array<std::int32_t, 3> renamed{termIdent, termNumber, termEnd};
    static_assert(faIdent == -3 && faNumber == -2 && faEnd == -1);
    return code >= faIdent && code <= faEnd ? renamed[static_cast<std::size_t>(code - faIdent)]
                                            : code;
}

// run(analyzer) over a fresh reader and analyzer of text, as every program
// runs its parse: the reader first, the analyzer over it, whatever run
// builds last, and all of it gone again in the reverse order. Answers what
// run answered and the lexemes handed out meanwhile.
template <class runT> auto overText(const char* text, runT run) {
    textReader reader(text);
    lexAnalyzer analyzer(reader);
    const std::int32_t before = lCnt;
    auto answer = run(analyzer);
    return std::pair{answer, lCnt - before};
}

template <lexWatcher watcher> lexem lexAnalyzer::getLexem(watcher& watch) {
    do {
        curLexem = fa->getLexem(watch);
        again = curLexem.code == faBlanks;  // blanks are dropped: fetch again
        curLexem.code = languageCode(curLexem.code);
    } while (again);
    ++lCnt;
    watch.lexeme(curLexem);
    return curLexem;
}

}  // namespace lexer
