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
    choiceHits = lexer::setLookup(choiceSets);
}

// Out of line, like parse, so that a profile tells the lexer's share of the
// work from the walk's.
[[gnu::noinline]] int parser::getWordIndex(lexer::lexAnalyzer* lexSource) {
    curLexem = lexSource->getLexem();
    return wordCodes.code(curLexem);
}

// One pass of the loop is one step: a load of the entry, a test of its flags
// and a branch; a choice tests one bit. Where the walk stands lives in locals
// while it runs, so that nothing the return stack stores can make the
// compiler load it again, and in the members once it has ended.
// Kept out of its caller: inlined there, its loop would share registers with
// the set-up around it and reload what it keeps in them.
[[gnu::noinline]] int parser::parse(lexer::lexAnalyzer* lexSource) {
    std::int32_t term = curTerm = getWordIndex(lexSource);
    if (term < 0)
        return lexicalError;
    std::uint32_t state = 0;
    std::int32_t entry = 0;
    std::uint32_t hits = choiceHits.of(term);
    std::int32_t steps = stepCnt;
    const std::int32_t* const entries = table;
    int result = 0;
    while (true) {
        entry = entries[state];
        if (isChoice(state)) {
            if ((hits >> state & 1U) != 0) {
                state = nextOf(entry);
            } else if (triesNext(entry)) {
                ++state;
            } else {
                state = outside;  // a step; the pass after it would fail
                result = stateOutside;
                ++steps;
                break;
            }
        } else if (flagsOf(entry) == 0) {
            state = nextOf(entry);
        } else {
            if (reads(entry)) {
                // Only states that read require a terminal: checked where it is read.
                if (term != requiredTerm[state]) {
                    result = wrongTerminal;
                    break;
                }
                term = getWordIndex(lexSource);
                if (term < 0) {
                    result = lexicalError;
                    break;
                }
                hits = choiceHits.of(term);
            }
            if (calls(entry))
                retStack.push(static_cast<int>(state) + 1);
            if (!returns(entry)) {
                state = nextOf(entry);
            } else if (retStack.size() == 0) {
                result = term == lexer::termEnd ? 0 : textLeftOver;
                break;
            } else {
                state = static_cast<std::uint32_t>(retStack.pop());
            }
        }
        ++steps;
    }
    curState = state;
    curEntry = entry;
    curTerm = term;
    stepCnt = steps;
    return result;
}

}  // namespace tablecheck
