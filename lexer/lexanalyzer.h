// lexAnalyzer: the lexical analyzer of the expression language. It installs a
// six-state graph in an fAutomat, drops runs of blanks, and gives the end of
// the text, identifiers and numbers the codes 0, 1 and 2. Parentheses,
// operators and rejected characters keep their automaton codes. Every
// getLexem counts one lexeme in lCnt. The same analyzer takes another
// graph in the same terms: the grammar laboratory derives one from a
// learner's grammar.
#pragma once

#include "lexer/facodes.h"
#include "lexer/fautomat.h"
#include "lexer/lexem.h"
#include "lexer/terminal.h"
#include "lexer/textreader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lexer {

// Lexemes handed out by every analyzer of the process; never reset.
extern std::int32_t lCnt;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Codes of the automaton's lexemes with the expression graph.
inline constexpr std::int32_t faNumber = -2;
inline constexpr std::int32_t faIdent = -3;
inline constexpr std::int32_t faParen = -4;
inline constexpr std::int32_t faOperator = -5;
inline constexpr std::int32_t faBlanks = -6;
// A graph the lab derives has one more: a word of letters and digits.
inline constexpr std::int32_t faKeyword = -7;

// A graph of the automaton as data: an arc a row, the arcs of each state
// in arc order, a class of characters or none (a default arc).
struct arcSpec {
    std::int32_t state;
    std::int32_t target;
    std::string chars;  // empty: every character no class arc of the state holds
};
struct lexerGraph {
    std::int32_t states = 0;
    std::vector<arcSpec> arcs;
};

// The expression language's graph, which the programs' analyzer installs.
lexerGraph expressionGraph();

class lexAnalyzer {
  public:
    std::unique_ptr<fAutomat> fa;
    bool again = false;  // another lexeme is due within the same getLexem
    lexem curLexem;

    explicit lexAnalyzer(textReader& reader);
    lexAnalyzer(textReader& reader, const lexerGraph& graph);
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
// The same with another graph, where there is one.
template <class runT> auto overText(const char* text, const lexerGraph* graph, runT run) {
    if (graph == nullptr)
        return overText(text, run);
    textReader reader(text);
    lexAnalyzer analyzer(reader, *graph);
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
