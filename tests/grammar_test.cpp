// The grammar laboratory's reader and analyses: the notation in all its
// forms, every error at its line and column, the classic grammars' textbook
// verdicts, and every conflict's example leading a parse into its conflict,
// checked by a parse of this file's own.
#include "exprlab/reportwords.h"
#include "grammar/analysis.h"
#include "grammar/notation/builtin.h"
#include "grammar/notation/errors.h"
#include "grammar/notation/writer.h"

#include "testsupport/grammars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The class and its namespace share their name; the class goes by this.
using grammarRules = grammar::grammar;
using namespace grammar;

grammarRules readOk(std::string_view text) {
    const readResult r = read(text);
    EXPECT_TRUE(r.ok()) << text << ": " << errorLine(r.error, text);
    return r.read;
}

std::string sampleText(std::string_view name) {
    const auto* found = std::find_if(samples.begin(), samples.end(),
                                     [&](const sample& s) { return s.name == name; });
    EXPECT_NE(found, samples.end()) << "no sample " << name;
    return found != samples.end() ? std::string(found->text) : std::string();
}

std::vector<std::string> productionTexts(const grammarRules& g) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < g.productions.size(); ++p)
        out.push_back(productionText(g, p));
    return out;
}

struct notationCase {
    const char* meaning;
    const char* text;
    std::vector<std::string> productions;
};

TEST(notation, readsEveryFormOfARule) {
    const notationCase cases[] = {
        {"arrow, bars, empty",
         "S -> A | empty\nA -> identifier",
         {"S' -> S", "S -> A", "S -> empty", "A -> identifier"}},
        {"the arrow and epsilon as signs",
         "S \xE2\x86\x92 \"(\" S \")\" | \xCE\xB5",
         {"S' -> S", "S -> ( S )", "S -> empty"}},
        {"a line of bars continues the rule",
         "S -> number\n   | \"-\" S  # a comment\n",
         {"S' -> S", "S -> number", "S -> - S"}},
        {"several rules add alternatives in order",
         "E -> T\nT -> number\nE -> E \"+\" T",
         {"E' -> E", "E -> T", "T -> number", "E -> E + T"}},
        {"names with digits, _ and '; the start's name taken",
         "S -> S' x_1\nS' -> empty\nx_1 -> \"*\"",
         {"S'' -> S", "S -> S' x_1", "S' -> empty", "x_1 -> *"}},
        {"comments and blank lines around",
         "# a grammar\n\n  S -> identifier  # one\n\n",
         {"S' -> S", "S -> identifier"}},
        {"a word of sixteen characters, the longest",
         "S -> \"abcdefghijklmnop\"",
         {"S' -> S", "S -> abcdefghijklmnop"}},
    };
    for (const notationCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        EXPECT_EQ(productionTexts(readOk(c.text)), c.productions);
    }
}

struct errorCase {
    const char* meaning;
    std::string text;
    std::string line;  // line:column: and the sentence's start
};

TEST(notation, namesEveryErrorAtItsLineAndColumn) {
    const errorCase cases[] = {
        {"an empty word", "S -> identifier\nT -> \"\" S", "2:6: \"\" is no word"},
        {"a word too long", "S -> \"abcdefghijklmnopq\"",
         "1:6: the word \"abcdefghijklmnopq\" is longer than the 16"},
        {"a blank in a word", "S -> \"a b\"", "1:6: the word \"a b\" holds a blank"},
        {"a control character in a word", "S -> \"a\tb\"",
         "1:6: the word \"a\\x09b\" holds a blank"},
        {"a declaration the lab lacks", "%prec \"+\"\nS -> identifier",
         "1:1: \"%prec\" is no declaration"},
        {"a nonterminal declared", "%left S\nS -> identifier", "1:7: \"S\" is no terminal"},
        {"a terminal declared twice", "%left \"+\"\n%right \"+\"\nS -> identifier \"+\"",
         "2:8: \"+\" is declared twice"},
        {"a terminal no rule uses", "S -> identifier\n%left \"^\"",
         "2:7: \"^\" is declared, but no rule uses it"},
        {"a name never defined", "S -> A \"+\" B\nA -> number",
         "1:12: B is used but never defined"},
        {"no arrow", "S identifier", "1:3: a rule needs \"->\""},
        {"no rule at all", "# nothing\n\n", "3:1: the grammar has no rule"},
        {"a terminal's name for a rule", "identifier -> S",
         "1:1: \"identifier\" is a terminal's name"},
        {"the end named", "S -> identifier end", "1:17: the end of the text is implicit"},
        {"a character of no use", "S -> identifier @", "1:17: \"@\" has no place in a rule"},
        {"a bar with no rule above", "| S", "1:1: a line that begins with \"|\" continues"},
        {"a bar after a declaration", "S -> identifier\n%left \"+\"\n| S \"+\" S",
         "3:1: a line that begins with \"|\" continues"},
        {"a bar after a %token line", "S -> identifier\n%token \"+\"\n| \"+\"",
         "3:1: a line that begins with \"|\" continues"},
        {"a nonterminal among the tokens", "%token S\nS -> identifier",
         "1:8: \"S\" is no terminal"},
        {"an unclosed quote", "S -> \"(", "1:6: the quoted word \"( has no closing quote"},
        {"an empty alternative unwritten", "S -> identifier |",
         "1:18: an alternative has no symbols"},
        {"empty beside a symbol", "S -> identifier empty", "1:17: empty (or ε) is an alternative"},
        {"columns count characters, not bytes", "S \xE2\x86\x92 \xCE\xB5 | @",
         "1:9: \"@\" has no place in a rule"},
    };
    for (const errorCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const readResult r = read(c.text);
        ASSERT_FALSE(r.ok());
        const std::string line = errorLine(r.error, c.text);
        EXPECT_EQ(line.substr(0, c.line.size()), c.line) << line;
    }
}

// A %token line makes terminals no rule needs use: words the lexer knows,
// after those the rules use; identifier and number in their place; and a
// precedence declared for one of them is one a rule may lack.
TEST(notation, takesTerminalsThatNoRuleUses) {
    const struct {
        const char* text;
        std::vector<std::string> terminals;
    } cases[] = {
        {"%token \"b\"\nS -> identifier", {"end", "ident", "b"}},
        {"S -> \"a\"\n%token number \"x\" \"a\" \"x\"", {"end", "number", "a", "x"}},
        {"%token \"^\"\n%left \"^\"\nS -> identifier", {"end", "ident", "^"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const grammarRules g = readOk(c.text);
        std::vector<std::string> names(static_cast<std::size_t>(g.terminalCount()));
        for (symbol t = 0; t < g.terminalCount(); ++t)
            names[static_cast<std::size_t>(t)] = g.shortNameOf(t);
        EXPECT_EQ(names, c.terminals);
    }
    std::string many = "S -> identifier\n%token";
    for (symbol n = 0; n < maxTerminals; ++n)
        many += " \"w" + std::to_string(n) + "\"";
    EXPECT_EQ(read(many).error.kind, errorKind::tooManyTerminals);
}

TEST(notation, refusesWhatPassesItsLimits) {
    std::string many;
    for (std::size_t n = 0; n <= maxNonterminals; ++n)
        many += "N" + std::to_string(n) + " -> identifier\n";
    std::string wide = "S -> ";
    for (std::size_t n = 0; n <= maxAlternativeSymbols; ++n)
        wide += "identifier ";
    std::string productions = "S -> identifier";
    for (std::size_t n = 0; n < maxProductions; ++n)
        productions += " | number";
    const struct {
        std::string text;
        errorKind kind;
    } cases[] = {
        {many, errorKind::tooManyNonterminals},
        {wide, errorKind::tooManySymbols},
        {productions, errorKind::tooManyProductions},
        {std::string(maxTextBytes + 1, ' '), errorKind::textTooLong},
        {"S -> " + std::string(maxNameBytes + 1, 'x'), errorKind::nameTooLong},
    };
    for (const auto& c : cases) {
        const readResult r = read(c.text);
        EXPECT_EQ(r.error.kind, c.kind) << errorLine(r.error, c.text);
    }
}

// Each limit is the most the lab takes, not one fewer: a grammar at every
// limit at once is read.
TEST(notation, readsAGrammarAtEveryLimit) {
    std::string text = "S -> N1";
    for (std::size_t n = 1; n + 1 < maxNonterminals; ++n)
        text += "\nN" + std::to_string(n) + " -> identifier";
    const std::string longest(maxNameBytes, 'x');
    text += "\n" + longest + " -> identifier";
    text += "\nN1 -> " + longest;
    for (std::size_t n = 1; n < maxAlternativeSymbols; ++n)
        text += " number";
    const grammarRules g = readOk(text);
    EXPECT_EQ(static_cast<std::size_t>(g.nonterminalCnt()), maxNonterminals + 1);
    std::string productions = "S -> identifier";
    for (std::size_t n = 1; n < maxProductions; ++n)
        productions += " | number";
    EXPECT_EQ(readOk(productions).productions.size(), maxProductions + 1);
    std::string longText = "S -> identifier #";
    longText.resize(maxTextBytes, 'x');
    readOk(longText);
}

TEST(notation, saysWhichLimitAGrammarPasses) {
    const readError e{errorKind::tooManyNonterminals, 65, 1, 0, 1};
    EXPECT_EQ(errorSentence(e, "N"), "the grammar has more nonterminals than the " +
                                         std::to_string(maxNonterminals) + " the lab takes");
}

// The built-in grammar written out is the notation's own.
TEST(notation, writesTheBuiltInGrammarAsItsRules) {
    EXPECT_EQ(ruleLines(builtin(), "->", "empty"),
              (std::vector<std::string>{"S -> X Y", "Y -> \"+\" S | \"-\" S | empty", "X -> R Z",
                                        "Z -> \"*\" X | \"/\" X | empty",
                                        "R -> \"(\" S \")\" | identifier | number"}));
}

std::string sourceFile(const std::string& path) {
    std::ifstream in(std::string(SOURCE_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The README shows the built-in grammar as its rules, with arrows and ε;
// each of callcheck's procedures carries its rule as the notation writes it.
TEST(notation, isWhatTheReadmeAndTheProceduresShow) {
    const grammarRules g = builtin();
    std::string block;
    for (const std::string& line : ruleLines(g, "\u2192", "\u03b5"))
        block += "    " + line + "\n";
    EXPECT_NE(sourceFile("README.md").find(block), std::string::npos) << block;
    const std::string procedures = sourceFile("callcheck/parser.h");
    for (const std::string& line : ruleLines(g, "->", "empty"))
        EXPECT_NE(procedures.find("// " + line + "\ntemplate <descentWatcher watcher>"),
                  std::string::npos)
            << line;
}

// A parse of an LR table, every action of a cell taken, written here apart
// from the lab's: does it stand in state with the terminal at position at
// next?
bool meets(const grammarRules& g, const parseTable& t, const terminals& text, std::size_t state,
           std::size_t at) {
    std::set<std::pair<std::vector<std::int32_t>, std::size_t>> done;
    std::vector<std::pair<std::vector<std::int32_t>, std::size_t>> todo{{{0}, 0}};
    while (!todo.empty() && done.size() < 100000) {
        auto [stack, pos] = todo.back();
        todo.pop_back();
        if (!done.insert({stack, pos}).second || stack.size() > 200)
            continue;
        if (pos == at && static_cast<std::size_t>(stack.back()) == state)
            return true;
        const symbol next = pos < text.size() ? text[pos] : lexer::termEnd;
        for (const action& a : t.at(static_cast<std::size_t>(stack.back()), next)) {
            auto moved = stack;
            if (a.kind == actionKind::shift && pos < text.size()) {
                moved.push_back(a.target);
                todo.emplace_back(moved, pos + 1);
            } else if (a.kind == actionKind::reduce) {
                const production& p = g.productions[static_cast<std::size_t>(a.target)];
                moved.resize(moved.size() - p.rhs.size());
                moved.push_back(
                    t.go(static_cast<std::size_t>(moved.back()), g.nonterminalIndex(p.lhs)));
                todo.emplace_back(moved, pos);
            }
        }
    }
    return false;
}

struct classCase {
    const char* sample;
    std::size_t ll1, lr0, slr, lalr, lr1;
    std::vector<std::string> leftRecursive;
};

// The classic grammars' textbook verdicts, a conflict count a class.
TEST(analysis, givesTheClassicGrammarsTheirTextbookVerdicts) {
    const classCase cases[] = {
        {"expressions", 0, 2, 0, 0, 0, {}},   {"left-recursive", 6, 3, 0, 0, 0, {"E", "T"}},
        {"ambiguous", 2, 2, 4, 4, 8, {"E"}},  {"unary-minus", 0, 2, 0, 0, 0, {}},
        {"first-first", 1, 1, 0, 0, 0, {}},   {"lalr-not-slr", 2, 1, 1, 0, 0, {}},
        {"lr1-not-lalr", 2, 1, 2, 2, 0, {}},  {"precedence", 2, 3, 0, 0, 0, {"E"}},
        {"dangling-else", 1, 1, 1, 1, 1, {}}, {"assignment", 2, 1, 1, 0, 0, {}},
        {"statements", 0, 5, 0, 0, 0, {}},    {"anbn", 0, 2, 0, 0, 0, {}},
        {"relations", 2, 2, 0, 0, 0, {}},     {"binary", 2, 0, 0, 0, 0, {"N"}},
    };
    for (const classCase& c : cases) {
        SCOPED_TRACE(c.sample);
        const analysed r = analyse(readOk(sampleText(c.sample)));
        ASSERT_TRUE(r.done) << r.refused;
        const analysis& a = *r.done;
        EXPECT_EQ(a.ll1.size(), c.ll1);
        EXPECT_EQ(a.lr0Conflicts.size(), c.lr0);
        EXPECT_EQ(a.slr.conflicts.size(), c.slr);
        EXPECT_EQ(a.lalr.conflicts.size(), c.lalr);
        EXPECT_EQ(a.lr1Table.conflicts.size(), c.lr1);
        std::vector<std::string> left(a.props.leftRecursive.size());
        std::transform(a.props.leftRecursive.begin(), a.props.leftRecursive.end(), left.begin(),
                       [&](symbol n) { return std::string(a.rules.nameOf(n)); });
        EXPECT_EQ(left, c.leftRecursive);
    }
}

// Every example of every sample leads a parse into its conflict: an LR
// parse into the cell, and for LL(1) one of the alternatives that meet
// there can be taken.
TEST(analysis, leadsIntoEveryConflictByItsExample) {
    for (const sample& s : samples) {
        SCOPED_TRACE(s.name);
        const analysed r = analyse(readOk(s.text));
        ASSERT_TRUE(r.done);
        const analysis& a = *r.done;
        const auto cells = [&](const parseTable& t, const std::vector<cellConflict>& conflicts) {
            for (const cellConflict& c : conflicts) {
                ASSERT_TRUE(c.example) << "state " << c.state;
                const std::size_t at = c.example->size() - (c.terminal != lexer::termEnd ? 1 : 0);
                EXPECT_TRUE(meets(a.rules, t, *c.example, c.state, at))
                    << exampleText(a.rules, *c.example) << " into " << c.state;
                if (c.terminal != lexer::termEnd) {
                    EXPECT_EQ(c.example->back(), c.terminal);
                }
            }
        };
        cells(a.slr.cells, a.slr.conflicts);
        cells(a.lalr.cells, a.lalr.conflicts);
        cells(a.lr1Table.cells, a.lr1Table.conflicts);
        for (const ll1Conflict& c : a.ll1) {
            ASSERT_TRUE(c.example);
            EXPECT_EQ(c.example->empty() ? lexer::termEnd : c.example->back(), c.terminal);
        }
    }
}

// Two reductions in one cell are a conflict as much as a shift and a
// reduction are: the cell keeps both.
TEST(analysis, findsAReduceReduceConflict) {
    const analysed r = analyse(readOk("S -> A | B\nA -> identifier\nB -> identifier"));
    ASSERT_TRUE(r.done);
    ASSERT_EQ(r.done->slr.conflicts.size(), 1U);
    const cellConflict& c = r.done->slr.conflicts[0];
    EXPECT_EQ(c.terminal, lexer::termEnd);
    ASSERT_EQ(c.actions.size(), 2U);
    EXPECT_EQ(c.actions[0].kind, actionKind::reduce);
    EXPECT_EQ(c.actions[1].kind, actionKind::reduce);
    EXPECT_NE(c.actions[0].target, c.actions[1].target);
    EXPECT_EQ(exampleText(r.done->rules, *c.example), "a");
    EXPECT_EQ(c.kind, conflictKind::reduceReduce);
}

// Each conflict of every sample carries its kind and, for each action, the
// items of its state that bring it: those that move over the terminal for
// a shift, the complete item of the production for a reduction or the
// accept; in an LR(1) state, its core's.
TEST(analysis, givesEachConflictItsKindAndTheItemsBehindEachAction) {
    for (const sample& s : samples) {
        SCOPED_TRACE(s.name);
        const analysed r = analyse(readOk(s.text));
        ASSERT_TRUE(r.done);
        const analysis& a = *r.done;
        for (const lrClassRow& row : lrClasses)
            for (const cellConflict& c : (a.*row.table).conflicts) {
                SCOPED_TRACE(std::string(row.name) + " state " + std::to_string(c.state));
                const std::size_t core =
                    row.of == lrClass::lr1 ? a.lr1.states[c.state].core : c.state;
                const seq<item>& items = a.lr0.states[core].items;
                bool shifts = false;
                ASSERT_EQ(c.items.size(), c.actions.size());
                for (std::size_t i = 0; i < c.actions.size(); ++i) {
                    const action& x = c.actions[i];
                    shifts = shifts || x.kind == actionKind::shift;
                    ASSERT_FALSE(c.items[i].empty());
                    for (const std::size_t j : c.items[i]) {
                        const item it = items[j];
                        if (x.kind == actionKind::shift) {
                            EXPECT_EQ(a.items.after(it), c.terminal);
                        } else {
                            EXPECT_EQ(a.items.after(it), noSymbol);
                            EXPECT_EQ(a.items.productionOf(it), static_cast<std::size_t>(x.target));
                        }
                    }
                }
                EXPECT_EQ(c.kind, shifts ? conflictKind::shiftReduce : conflictKind::reduceReduce);
            }
    }
}

// A conflict without an example says why: a symbol on the way derives no
// text; the way is longer than any example written out; or the way exists
// but every parse along it reduces, on the way, only on other lookaheads
// than the conflict's, so that no text meets the cell.
TEST(analysis, saysWhyAConflictHasNoExample) {
    std::string doubling;
    for (int level = 0; level < 40; ++level)
        doubling += "A" + std::to_string(level) + " -> A" + std::to_string(level + 1) + " A" +
                    std::to_string(level + 1) + " \"+\" | \"(\" A" + std::to_string(level) + "\n";
    doubling += "A40 -> identifier";
    const struct {
        std::string text;
        missing why;  // of the first SLR(1) conflict without an example
    } cases[] = {
        {"S -> U X \"a\" | identifier\nU -> \"u\" U\nX -> \"a\" | empty", missing::noText},
        {doubling, missing::tooLong},
        // State 9 is entered only by reducing to A, on FOLLOW(A) = {a b c}:
        // never with the end next, where its two reductions clash.
        {"S -> \"c\" A \"b\" | B | empty\nA -> \"a\" \"a\" | \"b\" A S | empty\n"
         "B -> empty | \"a\" S",
         missing::notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const analysed r = analyse(readOk(c.text));
        ASSERT_TRUE(r.done);
        const auto none = std::find_if(r.done->slr.conflicts.begin(), r.done->slr.conflicts.end(),
                                       [](const cellConflict& k) { return !k.example; });
        ASSERT_NE(none, r.done->slr.conflicts.end());
        EXPECT_EQ(none->why, c.why);
    }
}

// Examples as a learner types them: identifiers a, b, c, numbers from 1,
// each a spelling no word of the grammar takes; an LL(1) conflict at the
// end of the text is met by the text without it.
TEST(analysis, writesExamplesAsALearnerTypesThem) {
    EXPECT_EQ(exampleText(builtin(), {lexer::termIdent, lexer::termPlus, lexer::termNumber,
                                      lexer::termMul, lexer::termNumber, lexer::termIdent}),
              "a + 1 * 2 b");
    const grammarRules words = readOk("S -> identifier \"a\" number \"1\" identifier number");
    EXPECT_EQ(exampleText(words, {1, 3, 2, 4, 1, 2}), "b a 2 1 c 3");
    const analysed r = analyse(readOk("S -> A | empty\nA -> empty"));
    ASSERT_TRUE(r.done);
    ASSERT_EQ(r.done->ll1.size(), 1U);
    EXPECT_EQ(r.done->ll1[0].terminal, lexer::termEnd);
    ASSERT_TRUE(r.done->ll1[0].example);
    EXPECT_EQ(exampleText(r.done->rules, *r.done->ll1[0].example), "");
}

// Where a nonterminal becomes nullable, FIRST of what begins with it grows
// again: S begins with A and B, which vanish, before its identifier.
TEST(sets, growFirstAsNonterminalsBecomeNullable) {
    const grammarRules g = readOk("S -> A B identifier\nA -> B\nB -> empty");
    const grammarSets sets = setsOf(g);
    EXPECT_TRUE(sets.nullable[static_cast<std::size_t>(g.named("A"))]);
    EXPECT_TRUE(sets.nullable[static_cast<std::size_t>(g.named("B"))]);
    EXPECT_FALSE(sets.nullable[static_cast<std::size_t>(g.named("S"))]);
    EXPECT_EQ(sets.first[static_cast<std::size_t>(g.named("S"))], only(lexer::termIdent));
}

struct figuresCase {
    const char* meaning;
    const char* text;
    std::size_t lr0States, lr1States, slr, lalr, lr1;
};

// An LR(1) item has a lookahead, or is not there: where a nonterminal
// derives no text, what follows it can have no FIRST, and the items it
// would bring into a state are not there, nor their actions.
TEST(analysis, buildsTheCanonicalCollectionWhereNonterminalsDeriveNoText) {
    const figuresCase cases[] = {
        {"S derives no text and follows itself", "S -> S S S S", 5, 5, 0, 0, 0},
        {"a nonterminal that derives no text, in states no text reaches",
         "S -> number | S S S | A \"/\" A A\nA -> A S", 10, 28, 4, 3, 11},
        {"a nonterminal that derives no text, in a state a text reaches",
         "S -> identifier A | identifier \"+\"\nA -> A \"*\"", 6, 6, 0, 0, 0},
        {"left recursion hidden behind an empty nonterminal",
         "S -> \"-\" X \"+\" | S \"-\" | \"+\" X \"(\" | Y \"(\" Y \"-\"\n"
         "X -> Y B \"+\" | \"(\" \"+\" \"(\"\nB -> Y B \"+\" | \"(\" \"+\" \"(\"\nY -> empty",
         25, 31, 5, 4, 5},
        {"left recursion hidden behind two empty nonterminals",
         "S -> \"-\" X \"+\" | S \"-\" | \"+\" X \"(\" | Y \"(\" Y \"-\" | Z \"-\"\n"
         "X -> Y Z B \"+\" | \"(\" \"+\" \"(\"\nB -> Y Z B \"+\" | \"(\" \"+\" \"(\"\n"
         "Y -> empty\nZ -> empty",
         29, 36, 6, 5, 6},
    };
    for (const figuresCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const analysed r = analyse(readOk(c.text));
        ASSERT_TRUE(r.done) << r.refused;
        EXPECT_EQ(r.done->lr0.states.size(), c.lr0States);
        EXPECT_EQ(r.done->lr1.states.size(), c.lr1States);
        EXPECT_EQ(r.done->slr.conflicts.size(), c.slr);
        EXPECT_EQ(r.done->lalr.conflicts.size(), c.lalr);
        EXPECT_EQ(r.done->lr1Table.conflicts.size(), c.lr1);
    }
}

// Each collection is built to exactly its limit, and one state more is
// refused.
TEST(analysis, buildsEachCollectionUpToItsLimitAndNoFurther) {
    const grammarRules g = readOk(sampleText("lr1-not-lalr"));
    const grammarSets sets = setsOf(g);
    const std::size_t lr0States = lr0Of(g, maxLr1States).states.size();
    EXPECT_TRUE(lr0Of(g, lr0States).complete);
    EXPECT_FALSE(lr0Of(g, lr0States - 1).complete);
    const lr0Collection lr0 = lr0Of(g, maxLr1States);
    const lookaheads la(g, sets);
    const std::size_t lr1States = lr1Of(g, la, lr0, maxLr1States).states.size();
    EXPECT_GT(lr1States, lr0States);
    EXPECT_TRUE(lr1Of(g, la, lr0, lr1States).complete);
    const lr1Collection cut = lr1Of(g, la, lr0, lr1States - 1);
    EXPECT_FALSE(cut.complete);
    EXPECT_TRUE(cut.states.empty());
}

// A grammar whose canonical LR(1) collection passes the limit still gets
// every other class's answer.
TEST(analysis, answersEveryOtherClassWhereLr1IsTooLarge) {
    const analysed r = analyse(readOk(testing_support::lr1PastItsLimit()));
    ASSERT_TRUE(r.done) << r.refused;
    EXPECT_FALSE(r.done->lr1.complete);
    EXPECT_EQ(r.done->lr1Refused, "its canonical collection has more than " +
                                      std::to_string(maxLr1States) +
                                      " states, the most the lab builds");
    EXPECT_TRUE(r.done->lr1Table.conflicts.empty());
    EXPECT_EQ(r.done->lalr.cells.states, r.done->lr0.states.size());
    EXPECT_FALSE(r.done->ll1.empty());
}

// Forty levels that each double the shortest text: the analysis ends, and
// writes out no example longer than the lab writes.
TEST(analysis, endsWhereShortestTextsGrowBeyondAnyExample) {
    std::string text;
    for (int level = 0; level < 40; ++level)
        text += "A" + std::to_string(level) + " -> A" + std::to_string(level + 1) + " A" +
                std::to_string(level + 1) + " \"+\" | \"(\" A" + std::to_string(level) + "\n";
    text += "A40 -> identifier";
    const analysed r = analyse(readOk(text));
    ASSERT_TRUE(r.done);
    for (const std::vector<cellConflict>* list :
         {&r.done->slr.conflicts, &r.done->lr1Table.conflicts})
        for (const cellConflict& c : *list)
            if (c.example) {
                EXPECT_LE(c.example->size(), static_cast<std::size_t>(maxExampleLexemes));
            }
}

struct propertyCase {
    const char* text;
    const char* unproductive;
    const char* unreachable;
    std::string leftCycle;  // the sentence that names it, or empty
    std::string selfCycle;
};

TEST(analysis, namesUnproductiveUnreachableAndCyclicNonterminals) {
    const propertyCase cases[] = {
        // A top-down run may enter a rule that derives no text, so its left
        // recursion stops them too; the shift-reduce parse never reduces by
        // it, and an unreachable rule is never entered.
        {"S -> A identifier | number\nA -> A \"+\"", "A", "", "A -> A +: A calls A again", ""},
        {"S -> \"a\" | \"q\" B\nB -> B \"y\" | \"z\" C\nC -> C \"w\"", "BC", "",
         "B -> B y: B calls B again", ""},
        {"E -> E \"+\" identifier | identifier\nD -> D", "D", "D",
         "E -> E + identifier: E calls E again", ""},
        {"S -> identifier\nT -> number", "", "T", "", ""},
        {"S -> A \"*\" | number\nA -> B \"+\"\nB -> empty | S", "", "",
         "S -> A *, A -> B +, B -> S: S calls A, which calls B, which calls S again", ""},
        {"S -> S | identifier", "", "", "S -> S: S calls S again", "S -> S: S derives S alone"},
        {"S -> A S | identifier\nA -> empty", "", "", "S -> A S: S calls S again",
         "S -> A S: S derives S alone"},
    };
    for (const propertyCase& c : cases) {
        SCOPED_TRACE(c.text);
        const grammarRules g = readOk(c.text);
        const properties p = propertiesOf(g, setsOf(g));
        std::string unproductive;
        std::string unreachable;
        for (symbol n = g.augmented(); n < g.symbolCnt(); ++n) {
            unproductive += p.productive[static_cast<std::size_t>(n)] ? "" : g.nameOf(n);
            unreachable += p.reachable[static_cast<std::size_t>(n)] ? "" : g.nameOf(n);
        }
        EXPECT_EQ(unproductive, c.unproductive);
        EXPECT_EQ(unreachable, c.unreachable);
        const std::string left =
            p.leftCycle ? exprlab::reportwords::leftRecursionSentence(g, *p.leftCycle) : "";
        EXPECT_EQ(left.substr(0, c.leftCycle.size()), c.leftCycle);
        EXPECT_EQ(left.empty(), c.leftCycle.empty());
        const std::string self =
            p.selfCycle ? exprlab::reportwords::selfCycleSentence(g, *p.selfCycle) : "";
        EXPECT_EQ(self.substr(0, c.selfCycle.size()), c.selfCycle);
        EXPECT_EQ(self.empty(), c.selfCycle.empty());
    }
}

}  // namespace
