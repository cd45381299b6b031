// The lexer a grammar's terminals make: for the built-in grammar, the very
// automaton the programs run, state by state and class by class; for any
// grammar, the longest lexeme at each place, a word winning a tie with an
// identifier or a number, a character that begins no terminal rejected.
#include "grammar/lexicon/lexicon.h"
#include "grammar/notation/builtin.h"
#include "grammar/notation/errors.h"
#include "grammar/notation/reader.h"

#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Each state's arcs: its default arc's final code, and each class as the
// set of its characters with the state it leads to.
struct stateArcs {
    std::vector<std::int32_t> defaults;
    std::map<std::set<char>, std::int32_t> classes;
    friend bool operator==(const stateArcs& a, const stateArcs& b) {
        return a.defaults == b.defaults && a.classes == b.classes;
    }
};

std::vector<stateArcs> arcsOf(const lexer::lexerGraph& g) {
    std::vector<stateArcs> out(static_cast<std::size_t>(g.states));
    for (const lexer::arcSpec& a : g.arcs) {
        stateArcs& s = out[static_cast<std::size_t>(a.state)];
        if (a.chars.empty())
            s.defaults.push_back(a.target);
        else
            s.classes[std::set<char>(a.chars.begin(), a.chars.end())] = a.target;
    }
    return out;
}

// The arcs the programs' analyzer installed, read back from its states.
std::vector<stateArcs> programsArcs() {
    lexer::textReader reader("");
    const lexer::lexAnalyzer analyzer(reader);
    std::vector<stateArcs> out;
    for (const auto& state : analyzer.fa->states) {
        stateArcs s;
        for (std::int32_t a = 0; a < state->arcCnt; ++a) {
            const auto& mark = state->marks[a];
            if (!mark)
                s.defaults.push_back(state->targets[a]);
            else
                s.classes[std::set<char>(mark->chars.begin(),
                                         mark->chars.begin() + mark->last + 1)] = state->targets[a];
        }
        out.push_back(s);
    }
    return out;
}

TEST(lexicon, ofTheBuiltInGrammarIsTheProgramsLexer) {
    const grammar::lexicon derived(grammar::builtin());
    EXPECT_EQ(arcsOf(derived.graph), programsArcs());
    EXPECT_EQ(arcsOf(derived.graph), arcsOf(lexer::expressionGraph()));
}

// The lexemes of a text, each as its terminal's short name and its text,
// up to the end or the first rejected character.
std::vector<std::string> lexemes(const grammar::grammar& g, const std::string& text) {
    const grammar::lexicon words(g);
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader, words.graph);
    std::vector<std::string> out;
    for (;;) {
        const lexer::lexem l = analyzer.getLexem();
        const std::int32_t t = words.terminalOf(l);
        if (t == lexer::termEnd)
            return out;
        if (t < 0) {
            out.emplace_back("error");
            return out;
        }
        out.push_back(std::string(g.shortNameOf(t)) + ":" + std::string(l.lexText));
    }
}

struct lexCase {
    const char* meaning;
    const char* grammar;
    const char* text;
    std::vector<std::string> lexemes;
};

TEST(lexicon, takesTheLongestLexemeAndAWordOverAnIdentifier) {
    const char* const keywords = "S -> \"if\" identifier \"then\" S | identifier \":=\" number";
    const char* const relations = "S -> identifier \"<\" identifier | identifier \"<=\" identifier "
                                  "| identifier \"=\" identifier | identifier \"==\" identifier";
    const lexCase cases[] = {
        {"a keyword is no identifier",
         keywords,
         "if x then y := 1",
         {"if:if", "ident:x", "then:then", "ident:y", ":=::=", "number:1"}},
        {"the longest identifier",
         keywords,
         "iffy ifif thenx",
         {"ident:iffy", "ident:ifif", "ident:thenx"}},
        {"blanks of every kind separate",
         keywords,
         "if\tx\r\nthen",
         {"if:if", "ident:x", "then:then"}},
        {"the longest word",
         relations,
         "a<=b==c",
         {"ident:a", "<=:<=", "ident:b", "==:==", "ident:c"}},
        {"a blank splits a word", relations, "a< =b", {"ident:a", "<:<", "=:=", "ident:b"}},
        {"a word's prefix that is none", keywords, "y :x", {"ident:y", "error"}},
        {"a character no terminal begins", keywords, "x + y", {"ident:x", "error"}},
        {"letters as words without identifier",
         "S -> \"a\" S \"b\" | empty",
         "aabb",
         {"a:a", "a:a", "b:b", "b:b"}},
        {"a letter no word begins", "S -> \"a\" S \"b\" | empty", "ab c", {"a:a", "b:b", "error"}},
        {"digits as words without number",
         "S -> \"0\" S | \"1\" S | empty",
         "01 10",
         {"0:0", "1:1", "1:1", "0:0"}},
        {"a word spelt as a number wins the tie",
         "S -> \"0\" | number",
         "0 00 7",
         {"0:0", "number:00", "number:7"}},
        {"words that share their last letters, the states of their ends told apart",
         "S -> \"lex\" | \"set\"",
         "set lex",
         {"set:set", "lex:lex"}},
        {"a word with a capital beside identifiers is a word of its own",
         "S -> \"Print\" identifier",
         "Print x",
         {"Print:Print", "ident:x"}},
        {"words that name terminals keep their quotes",
         "S -> \"end\" \"number\" | number",
         "end number 12",
         {"\"end\":end", "\"number\":number", "number:12"}},
    };
    for (const lexCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const grammar::readResult r = grammar::read(c.grammar);
        ASSERT_TRUE(r.ok()) << grammar::errorLine(r.error, c.grammar);
        EXPECT_EQ(lexemes(r.read, c.text), c.lexemes);
    }
}

// A grammar has at most 64 terminals, the end of the text among them.
TEST(lexicon, takesUpToSixtyFourTerminals) {
    const auto wordsGrammar = [](int count) {
        std::string text = "S -> identifier";
        for (int w = 0; w < count; ++w)
            text += " | \"w" + std::to_string(w) + "\"";
        return text;
    };
    const grammar::readResult most = grammar::read(wordsGrammar(62));
    ASSERT_TRUE(most.ok());
    EXPECT_EQ(most.read.terminalCount(), 64);
    const std::string over = wordsGrammar(63);
    const grammar::readResult refused = grammar::read(over);
    ASSERT_FALSE(refused.ok());
    const std::string said = "1:" + std::to_string(over.rfind("\"w62\"") + 1) +
                             ": \"w62\" is one terminal more than the 64 the lab takes";
    EXPECT_EQ(grammar::errorLine(refused.error, over).substr(0, said.size()), said);
}

}  // namespace
