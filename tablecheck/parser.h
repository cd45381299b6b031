// The table-driven checker: one loop walks the syntax graph of syntaxgraph.h,
// keeping the states to resume at on an explicit return stack instead of
// recursing, and counts its steps.
#pragma once

#include "tablecheck/syntaxgraph.h"
#include "tablecheck/wtstack.h"

#include "lexer/bitset.h"
#include "lexer/lexanalyzer.h"
#include "lexer/lexem.h"
#include "lexer/setlookup.h"
#include "lexer/terminal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tablecheck {

// What parse answers besides 0 (well-formed).
inline constexpr int lexicalError = static_cast<int>(0x80000001U);
inline constexpr int stateOutside = static_cast<int>(0x80000002U);   // a choice failed
inline constexpr int wrongTerminal = static_cast<int>(0x80000003U);  // ")" never came
inline constexpr int textLeftOver = static_cast<int>(0x80000004U);   // ")" without "("

class parser {
  public:
    lexer::lexem curLexem;
    std::int32_t stepCnt = 0;
    WTStack<int> retStack;
    std::int32_t curTerm = 0;
    std::uint32_t curState = 0;  // unsigned, so a failed choice (-1) lies beyond the table
    std::int32_t curEntry = 0;
    std::array<std::unique_ptr<lexer::BitSet>, choiceCnt> choiceSets;
    const std::int32_t* table;
    std::uint32_t tableSize;
    std::vector<std::string> words;
    lexer::wordLookup wordCodes;  // derived from words, for getWordIndex
    lexer::setLookup choiceHits;  // derived from choiceSets, for the walk

    parser();

    // 0 when the whole text is one expression, else one of the codes above.
    int parse(lexer::lexAnalyzer* lexSource);
    int getStatistic(int /*unused*/) const { return stepCnt; }
    int getWordIndex(lexer::lexAnalyzer* lexSource);
};

}  // namespace tablecheck
