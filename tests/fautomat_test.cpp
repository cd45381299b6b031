// The general automaton: sorted classes, arc precedence, final codes, push-back
// and the end of the text, on small graphs built per case.
#include "lexer/facodes.h"
#include "lexer/fautomat.h"
#include "lexer/lexanalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lexer;

// Small tables of inputs and expected answers drive these checks, from character classes up
// through single states to whole automata cutting a text into lexemes. Rows of arcs become states
// through stateWith, and run installs such states in an automaton over a reader and collects what
// successive getLexem calls return. Per-state lookup is checked twice: against hand-written
// answers, and against a plain scan of the same arcs for all 256 character values. The last cases
// cover the boundaries: no states at all, calls after the end of the text, and state numbers out
// of range.
struct markCase {
    const char* meaning;
    std::string text;
    std::string sorted;  // positions 0..last
    int last;
    std::string outside;  // characters that must not be members
};

const markCase markCases[] = {
    {"digits stay as they are", "0123456789", "0123456789", 9, "a/:"},
    {"letters stay as they are", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", 25,
     "A`{"},
    {"parentheses", "()", "()", 1, "*"},
    {"operators sort by value", "-+*/", "*+-/", 3, "(,."},
    {"blanks sort by value", " \n\r\t", "\t\n\r ", 3, "\v\f!"},
    {"repeats are dropped", "aab", "ab", 1, "c"},
    {"repeats anywhere are dropped", "hello", "ehlo", 3, "a"},
    {"high bytes sort first, as negatives", "a\xe9",
     "\xe9"
     "a",
     1, "\xea"},
    {"the empty class holds nothing", "", "", -1, "a\xff"},
};

TEST(faMark, sortsWithoutRepeatsAndFindsEveryMember) {
    for (const markCase& c : markCases) {
        SCOPED_TRACE(c.meaning);
        const faMark mark(c.text);
        EXPECT_EQ(mark.last, c.last);
        // Just the prefix is compared, so whatever chars may hold after position last does not
        // matter here.
        EXPECT_EQ(mark.chars.substr(0, c.sorted.size()), c.sorted);
        for (char ch : c.text)
            EXPECT_TRUE(mark.charInMark(ch)) << int(ch);
        for (char ch : c.outside)
            EXPECT_FALSE(mark.charInMark(ch)) << int(ch);
    }
}

struct arc {
    int target;
    const char* chars;
};

// With slots left at -1 the state gets exactly as many places as there are arcs; a smaller number
// makes setArc meet a full state.
faState stateWith(const std::vector<arc>& arcs, int slots = -1) {
    faState state(slots < 0 ? static_cast<int>(arcs.size()) : slots);
    for (const arc& a : arcs)
        state.setArc(a.target, a.chars);
    return state;
}

struct lookupCase {
    const char* meaning;
    std::vector<arc> arcs;
    char c;
    int expected;
};

// An empty string stands for a default arc. Order matters differently for the two kinds: for 'b',
// the arcs "ab" to 1 and "bc" to 2 give 1, while two defaults to 8 and 9 give 9 for 'z'.
const lookupCase lookupCases[] = {
    {"a class arc wins over an earlier default arc", {{9, ""}, {1, "ab"}}, 'a', 1},
    {"a default arc takes what no class holds", {{9, ""}, {1, "ab"}}, 'z', 9},
    {"the later of two default arcs counts", {{8, ""}, {9, ""}}, 'z', 9},
    {"the earlier of two class arcs counts", {{1, "ab"}, {2, "bc"}}, 'b', 1},
    {"a later default arc leaves a class arc's characters alone", {{1, "ab"}, {9, ""}}, 'a', 1},
    {"no arc at all rejects", {{1, "ab"}}, 'z', faReject},
    {"signed characters match", {{4, "\xe9"}}, '\xe9', 4},
};

TEST(faState, getStateFollowsArcPrecedence) {
    for (const lookupCase& c : lookupCases) {
        SCOPED_TRACE(c.meaning);
        EXPECT_EQ(stateWith(c.arcs).getState(c.c), c.expected);
    }
}

// getState as the arcs describe it: in arc order, a default arc sets the
// answer and the search goes on; a class arc holding c ends it.
std::int32_t scanArcs(const faState& state, char c) {
    std::int32_t answer = faReject;
    for (std::int32_t a = 0; a < state.arcCnt; ++a) {
        // A null mark is a default arc. Its target is kept as a provisional answer, since a class
        // arc further on may still hold c; a later default overwrites it.
        if (!state.marks[a]) {
            answer = state.targets[a];
        } else if (state.marks[a]->charInMark(c)) {
            return state.targets[a];
        }
    }
    return answer;
}

// The per-state lookup must answer as the scan does, for every character:
// the cases above, every state of the expression lexer, and classes that
// overlap each other and the defaults around them.
TEST(faState, lookupAnswersAsAScanOfTheArcs) {
    std::vector<std::vector<arc>> graphs;
    std::transform(std::begin(lookupCases), std::end(lookupCases), std::back_inserter(graphs),
                   [](const lookupCase& c) { return c.arcs; });
    // Defaults stand before, between and after overlapping classes. 'a' goes to 1 although the
    // class of arc 2 holds it too, 'b' goes to 2, and '5' falls through to the last default, 6,
    // because "09" holds two characters and not a range.
    graphs.push_back({{3, ""},
                      {1, "a\x80z"},
                      {4, ""},
                      {2, "\xff"
                          "ab"},
                      {5, "09"},
                      {6, ""}});
    // These members sit at the edges of the signed range: 1, 127, -128, -2 and -1. The character 0
    // is in no class and must reach the default.
    graphs.push_back({{1, "\x01\x7f\x80\xfe\xff"}, {2, ""}});
    for (std::size_t g = 0; g < graphs.size(); ++g) {
        const faState state = stateWith(graphs[g]);
        // The counter is an int because a char could not reach 256; the cast then yields the
        // negative values as well.
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(state.getState(static_cast<char>(c)), scanArcs(state, static_cast<char>(c)))
                << "arcs " << g << ", character " << c;
    }
    // The analyzer needs a reader, but its states are queried directly, so the text can be empty.
    textReader none("");
    const lexAnalyzer analyzer(none);
    for (const auto& state : analyzer.fa->states)
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(state->getState(static_cast<char>(c)), scanArcs(*state, static_cast<char>(c)))
                << "character " << c;
}

// Target 1 is passed over and -2 is the answer. Target 0 is an ordinary state, not a final code,
// so the second state has none and gives faReject.
TEST(faState, getFinalStateTakesTheFirstNegativeTarget) {
    EXPECT_EQ(stateWith({{1, "0123456789"}, {-2, ""}}).getFinalState(), -2);
    EXPECT_EQ(stateWith({{1, "0123456789"}, {0, ""}}).getFinalState(), faReject);
}

// The second arc must leave no trace: arcCnt stays 1, 'a' still finds its target, and 'b' is
// rejected as if its arc had never been set.
TEST(faState, anArcBeyondTheCapacityIsDropped) {
    const faState state = stateWith({{1, "a"}, {2, "b"}}, 1);
    EXPECT_EQ(state.arcCnt, 1);
    EXPECT_EQ(state.getState('a'), 1);
    EXPECT_EQ(state.getState('b'), faReject);
}

// A graph: one row of arcs per state, in state order.
using graph = std::vector<std::vector<arc>>;

struct lexemOut {
    int code;
    std::string text;
};

// The number of calls is fixed rather than ended by a code of -1, because an arc to -1 can return
// that code in mid-text, and some cases call again after the end.
std::vector<lexemOut> run(const graph& g, const char* text, int calls) {
    textReader reader(text);
    fAutomat fa(static_cast<int>(g.size()), reader);
    for (std::size_t s = 0; s < g.size(); ++s)
        if (!g[s].empty())  // a state without arcs is left uninstalled
            fa.setState(static_cast<unsigned>(s), std::make_unique<faState>(stateWith(g[s])));
    std::vector<lexemOut> out;
    for (int i = 0; i < calls; ++i) {
        const lexem l = fa.getLexem();
        EXPECT_EQ(l.reserved, 0);
        out.push_back({l.code, l.lexText});
    }
    return out;
}

// Digits: state 0 to 1 on a digit; state 1 goes on with digits and ends with
// the final code given on anything else.
graph digits(int final) {
    // The default arc comes first in state 1, yet digits still loop because a class arc wins.
    // State 0 has no default, so anything but a digit is rejected there.
    return {{{1, "0123456789"}}, {{final, ""}, {1, "0123456789"}}};
}

// The length of expected also sets how many times getLexem is called, so the results can be
// compared index by index.
struct automatCase {
    const char* meaning;
    graph g;
    const char* text;
    std::vector<lexemOut> expected;
};

// Push-back shows in the next call. With -2, "12+3" gives "12", then a rejection with no text for
// the + handed back, then "3". With faReject as the final code, "1+2" gives "1" and then "2" at
// once, as the + is consumed with the first lexeme. The lowest int is written as a subtraction
// because 2147483648 does not fit a 32-bit int.
const automatCase automatCases[] = {
    {"digits, a rejected +, digits ended by the end, then the end",
     digits(-2),
     "12+3",
     {{-2, "12"}, {faReject, ""}, {-2, "3"}, {-1, ""}, {-1, ""}}},
    {"the empty text ends at once", digits(-2), "", {{-1, ""}, {-1, ""}}},
    {"-2147483646 hands the character back too",
     digits(-2147483646),
     "1+",
     {{-2147483646, "1"}, {faReject, ""}, {-1, ""}}},
    {"the reject code as a final code keeps the character",
     digits(faReject),
     "1+2",
     {{faReject, "1"}, {faReject, "2"}, {-1, ""}}},
    {"-2147483648 keeps the character",
     digits(-2147483647 - 1),
     "1+2",
     {{-2147483647 - 1, "1"}, {-2147483647 - 1, "2"}, {-1, ""}}},
    {"ending without a final code rejects with the text",
     {{{1, "a"}}, {{1, "a"}}},
     "aa",
     {{faReject, "aa"}, {-1, ""}}},
    {"an arc to -1 from state 0 rejects",
     {{{-1, "x"}, {1, "a"}}, {{-2, ""}}},
     "xa",
     {{faReject, ""}, {-2, "a"}, {-1, ""}}},
    {"an arc to -1 from another state ends, drops and reads on",
     {{{1, "a"}}, {{-1, "x"}}},
     "axa",
     {{-1, "a"}, {-1, "a"}, {-1, ""}}},
    {"a high byte ends a lexeme and is looked up, not collected",
     digits(-2),
     "1\xe9",
     {{-2, "1"}, {faReject, ""}, {-1, ""}}},
    {"a high byte that a class arc holds still ends the lexeme, uncollected",
     {{{1, "a\xe9"}}, {{-2, ""}, {1, "a\xe9"}}},
     "a\xe9"
     "a",
     {{faReject, "a"}, {-2, "a"}, {-1, ""}}},
    {"a run of the class stops before a high byte it holds",
     {{{1, "a\xe9"}}, {{-2, ""}, {1, "a\xe9"}}},
     "aaa\xe9"
     "a",
     {{faReject, "aaa"}, {-2, "a"}, {-1, ""}}},
    {"an arc beyond the states rejects", {{{5, "a"}}}, "ab", {{faReject, ""}, {faReject, ""}}},
    {"a state never installed rejects", {{{1, "a"}}, {}}, "a", {{faReject, "a"}, {-1, ""}}},
};

TEST(fAutomat, cutsTextsIntoLexemes) {
    for (const automatCase& c : automatCases) {
        SCOPED_TRACE(c.meaning);
        const auto out = run(c.g, c.text, static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].code, c.expected[i].code) << "call " << i + 1;
            EXPECT_EQ(out[i].text, c.expected[i].text) << "call " << i + 1;
        }
    }
}

TEST(fAutomat, withoutStatesRejectsAndNeverReadsPastTheEnd) {
    textReader reader("ab");
    fAutomat fa(0, reader);
    EXPECT_EQ(fa.getLexem().code, faReject);
    EXPECT_EQ(fa.getLexem().code, faReject);
    EXPECT_EQ(fa.getLexem().code, faEnd);
    EXPECT_EQ(fa.getLexem().code, faEnd);
    // Two characters and one step for the end make 3; the fourth call met the end again and must
    // not have moved the reader.
    EXPECT_EQ(reader.pos, 3);
}

// Index 1 is just past the single state, and -1 converted to unsigned is the largest index there
// is. Neither may grow the vector or fill slot 0.
TEST(fAutomat, setStateOutOfRangeChangesNothing) {
    textReader reader("a");
    fAutomat fa(1, reader);
    fa.setState(1, std::make_unique<faState>(stateWith({{-2, ""}})));
    fa.setState(static_cast<unsigned>(-1), std::make_unique<faState>(1));
    // A wrong size stops the test here, before states[0] is read.
    ASSERT_EQ(fa.states.size(), 1U);
    EXPECT_EQ(fa.states[0], nullptr);
}

}  // namespace
