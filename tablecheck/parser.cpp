#include "tablecheck/parser.h"

#include "tablecheck/syntaxgraph.h"

#include "lexer/terminal.h"

namespace tablecheck {

parser::parser() : table(st.data()), tableSize(static_cast<std::uint32_t>(st.size())) {
    for (std::size_t k = 0; k < choiceSets.size(); ++k) {
        choiceSets[k] = std::make_unique<lexer::BitSet>(lexer::terminalCnt);
        for (const std::int32_t member : choiceMembers[k])
            if (member != noTerm)
                choiceSets[k]->set(member);
    }
    lexer::appendWords(words);
    wordCodes = lexer::wordLookup(words);
}

int parser::getWordIndex(lexer::lexAnalyzer* lexSource) {
    curLexem = lexSource->getLexem();
    return wordCodes.code(curLexem);
}

int parser::parse(lexer::lexAnalyzer* lexSource) {
    curTerm = getWordIndex(lexSource);
    if (curTerm < 0)
        return lexicalError;
    curState = 0;
    while (true) {
        if (curState >= tableSize)
            return stateOutside;
        curEntry = table[curState];
        const std::int32_t required = requiredTerm[curState];
        if (required != noTerm && curTerm != required)
            return wrongTerminal;
        if (isChoice(curState))
            choose();
        else if (const std::optional<int> result = act(lexSource))
            return *result;
        ++stepCnt;
    }
}

// A miss without the alternative flag leaves the table: the next pass fails.
void parser::choose() {
    if (choiceSets[curState]->get(curTerm))
        curState = nextOf(curEntry);
    else if (triesNext(curEntry))
        ++curState;
    else
        curState = static_cast<std::uint32_t>(-1);
}

// The flags in their order: read, call, return. A result ends the walk.
std::optional<int> parser::act(lexer::lexAnalyzer* lexSource) {
    if (reads(curEntry)) {
        curTerm = getWordIndex(lexSource);
        if (curTerm < 0)
            return lexicalError;
    }
    if (calls(curEntry))
        retStack.push(static_cast<int>(curState) + 1);
    if (!returns(curEntry))
        curState = nextOf(curEntry);
    else if (retStack.size() == 0)
        return curTerm == lexer::termEnd ? 0 : textLeftOver;
    else
        curState = static_cast<std::uint32_t>(retStack.pop());
    return std::nullopt;
}

}  // namespace tablecheck
