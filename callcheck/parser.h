// The recursive-descent checker: one procedure per grammar symbol, each
// choosing its alternative by testing the current terminal against the FIRST
// set of the alternative, or the FOLLOW set for an empty one. cCnt counts
// procedure entries and alternative tests.
#pragma once

#include "lexer/bitset.h"
#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/setlookup.h"
#include "lexer/terminal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace callcheck {

// Procedure entries and alternative tests of the last parse.
extern std::int32_t cCnt;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

class parser {
  public:
    using set = std::unique_ptr<lexer::BitSet>;

    lexer::lexem curLexem;
    std::int32_t curTerm = 0;
    lexer::lexAnalyzer* lexSource = nullptr;
    set firstS;        // S: identifier, number, "("
    set firstYPlus;    // Y -> "+" S
    set firstYMinus;   // Y -> "-" S
    set followY;       // Y -> empty: end, ")"
    set firstX;        // X: identifier, number, "("
    set firstZMul;     // Z -> "*" X
    set firstZDiv;     // Z -> "/" X
    set followZ;       // Z -> empty: end, ")", "+", "-"
    set firstRParen;   // R -> "(" S ")"
    set firstRIdent;   // R -> identifier
    set firstRNumber;  // R -> number
    std::vector<std::string> words;
    lexer::wordLookup wordCodes;  // derived from words, for getWordIndex
    lexer::setLookup setHits;     // derived from the sets, in member order
    std::uint32_t curHits = 0;    // the sets that hold curTerm

    parser();

    // 0 when the whole text is one expression, 1 otherwise.
    int parse(lexer::lexAnalyzer* source);

    bool S();
    bool X();
    bool Y();
    bool Z();
    bool R();
    int getWordIndex();

  private:
    // The sets in member order, named for the membership tests: curTerm is
    // in set k when bit k of curHits is set.
    enum class sets : std::uint32_t {
        firstS,
        firstYPlus,
        firstYMinus,
        followY,
        firstX,
        firstZMul,
        firstZDiv,
        followZ,
        firstRParen,
        firstRIdent,
        firstRNumber,
    };
    bool in(sets k) const { return (curHits >> static_cast<std::uint32_t>(k) & 1U) != 0; }
    void next() {
        curTerm = getWordIndex();
        curHits = setHits.of(curTerm);
    }
};

}  // namespace callcheck
