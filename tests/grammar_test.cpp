// The terminal sets of both parsers, computed from the grammar: each choice
// of the table walk and each set of the recursive descent must hold exactly
// what selects its alternative, FIRST of its right side, and FOLLOW of its
// symbol where that side can be empty. The sets are then right by
// construction, not by transcription.
#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/terminal.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using terms = std::set<int>;

// Upper-case names are symbols of the grammar, every other name a terminal.
struct production {
    char symbol;
    std::vector<std::string> side;
};

// In the order of tablecheck's choice states and of callcheck's sets: the
// alternative that choice k selects is production k.
const std::vector<production> grammar{
    {'S', {"X", "Y"}},      {'Y', {"+", "S"}}, {'Y', {"-", "S"}}, {'Y', {}},
    {'X', {"R", "Z"}},      {'Z', {"*", "X"}}, {'Z', {"/", "X"}}, {'Z', {}},
    {'R', {"(", "S", ")"}}, {'R', {"ident"}},  {'R', {"number"}},
};

int terminalCode(const std::string& name) {
    static const std::map<std::string, int> codes{
        {"ident", lexer::termIdent}, {"number", lexer::termNumber}, {"(", lexer::termOpen},
        {")", lexer::termClose},     {"*", lexer::termMul},         {"+", lexer::termPlus},
        {"-", lexer::termMinus},     {"/", lexer::termDiv}};
    return codes.at(name);
}

bool isSymbol(const std::string& name) {
    return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
}

struct sets {
    std::map<char, terms> first;
    std::map<char, terms> follow;
    std::map<char, bool> empty;  // the symbol derives the empty text

    // FIRST of side[from..]; empty tells whether all of it can vanish.
    terms firstOf(const std::vector<std::string>& side, std::size_t from, bool& vanishes) {
        terms out;
        for (std::size_t i = from; i < side.size(); ++i) {
            if (!isSymbol(side[i])) {
                out.insert(terminalCode(side[i]));
                vanishes = false;
                return out;
            }
            out.insert(first[side[i][0]].begin(), first[side[i][0]].end());
            if (!empty[side[i][0]]) {
                vanishes = false;
                return out;
            }
        }
        vanishes = true;
        return out;
    }

    // One pass over the grammar; answers whether anything grew.
    bool grow() {
        bool grew = false;
        for (const production& p : grammar) {
            bool vanishes = false;
            for (const int t : firstOf(p.side, 0, vanishes))
                grew |= first[p.symbol].insert(t).second;
            grew |= vanishes && !std::exchange(empty[p.symbol], true);
            for (std::size_t i = 0; i < p.side.size(); ++i) {
                if (!isSymbol(p.side[i]))
                    continue;
                bool restVanishes = false;
                terms after = firstOf(p.side, i + 1, restVanishes);
                if (restVanishes)
                    after.insert(follow[p.symbol].begin(), follow[p.symbol].end());
                for (const int t : after)
                    grew |= follow[p.side[i][0]].insert(t).second;
            }
        }
        return grew;
    }

    // What selects production p: FIRST of its side, and FOLLOW of its symbol
    // where the side can vanish.
    terms select(const production& p) {
        bool vanishes = false;
        terms out = firstOf(p.side, 0, vanishes);
        if (vanishes)
            out.insert(follow[p.symbol].begin(), follow[p.symbol].end());
        return out;
    }
};

sets computed() {
    sets s;
    s.follow['S'].insert(lexer::termEnd);
    while (s.grow()) {
    }
    return s;
}

terms members(const lexer::BitSet& set) {
    terms out;
    for (int t = 0; t < 32; ++t)
        if (set.get(t))
            out.insert(t);
    return out;
}

TEST(terminalSets, areWhatTheGrammarSelectsEachAlternativeBy) {
    sets g = computed();
    const tablecheck::parser table;
    const callcheck::parser calls;
    const auto descent = calls.memberSets();
    ASSERT_EQ(table.choiceSets.size(), grammar.size());
    for (std::size_t k = 0; k < grammar.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "choice " << k << ", " << grammar[k].symbol);
        const terms expected = g.select(grammar[k]);
        EXPECT_EQ(members(*table.choiceSets[k]), expected);
        EXPECT_EQ(members(*descent[k]), expected);
    }
}

// LL(1): the alternatives of a symbol are selected by disjoint sets, so at
// most one test of a procedure or of a row of choices can succeed.
TEST(terminalSets, ofOneSymbolNeverOverlap) {
    sets g = computed();
    for (std::size_t a = 0; a < grammar.size(); ++a)
        for (std::size_t b = a + 1; b < grammar.size(); ++b) {
            if (grammar[a].symbol != grammar[b].symbol)
                continue;
            const terms first = g.select(grammar[a]);
            for (const int t : g.select(grammar[b]))
                EXPECT_EQ(first.count(t), 0U) << "productions " << a << " and " << b;
        }
}

}  // namespace
