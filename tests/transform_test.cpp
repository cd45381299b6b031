// The transformations: the textbook cases row by row, each with the grammar
// it must come out as, the refusals, and on random grammars the property
// that matters most: the result derives exactly the texts the grammar read
// derives, held by an Earley recognizer on every short text, and the steps,
// replayed, give the result.
#include "exprlab/transform.h"

#include "exprlab/general.h"

#include "grammar/analysis.h"
#include "grammar/lexicon/lexicon.h"
#include "grammar/notation/reader.h"

#include "lexer/lexanalyzer.h"
#include "lexer/textreader.h"

#include "testsupport/replay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using exprlab::transformation;

// EXPECT_TRUE does not stop a function, so a text the reader refuses is reported here and the
// caller still goes on with r.read.
grammar::grammar readOrFail(const std::string& text) {
    const grammar::readResult r = grammar::read(text);
    EXPECT_TRUE(r.ok()) << text;
    return r.read;
}

// The expected text is compared whole, so the order of rules and alternatives, the spacing and the
// names given to new nonterminals all count, not only the language.
struct row {
    const char* meaning;
    transformation how;
    const char* grammar;
    const char* expected;  // the rules, the comments left out
};

// The rules of a transformed grammar, its comments left out.
std::string rulesOf(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    while (from < text.size()) {
        // On a last line without a newline, eol is npos; substr cuts its count at the end of the
        // text, so the rest of the line is still taken.
        const std::size_t eol = text.find('\n', from);
        const std::string line = text.substr(from, eol - from);
        // Searching backwards from position 0 can only match at the start, so a # further along in
        // a rule does not drop the line. Each kept line gets a newline even if it had none, which
        // is why every expected text ends in one.
        if (line.rfind('#', 0) != 0)
            out += line + "\n";
        // npos + 1 would wrap round to 0 and start the text again without end, so a missing
        // newline jumps to the end instead.
        from = eol == std::string::npos ? text.size() : eol + 1;
    }
    return out;
}

// The indirect row, traced: putting A's alternatives into B -> A "c" | "d" gives B -> B "a" "c" |
// "b" "c" | "d". The recursive alternative moves into the tail B' -> "a" "c" B' | empty, and the
// other two each get B' at their end. A keeps its rule, as it no longer leads back to itself on
// the left. New nonterminals come after the rules that were read, except the new start of the
// normal form, which comes first.
const row rows[] = {
    {"the textbook's left-recursive expressions", transformation::leftRecursion,
     "E -> E \"+\" T | T\nT -> T \"*\" F | F\nF -> \"(\" E \")\" | identifier",
     "E -> T E'\nT -> F T'\nF -> \"(\" E \")\" | identifier\nE' -> \"+\" T E' | empty\n"
     "T' -> \"*\" F T' | empty\n"},
    {"indirect left recursion", transformation::leftRecursion,
     "A -> B \"a\" | \"b\"\nB -> A \"c\" | \"d\"",
     "A -> B \"a\" | \"b\"\nB -> \"b\" \"c\" B' | \"d\" B'\nB' -> \"a\" \"c\" B' | empty\n"},
    {"left recursion behind an empty prefix clears the empty productions first",
     transformation::leftRecursion, "S -> N S \"a\" | \"b\"\nN -> \"c\" | empty",
     "S -> N S \"a\" S' | \"b\" S'\nN -> \"c\"\nS' -> \"a\" S' | empty\n"},
    {"a unit cycle merged before the recursion goes", transformation::leftRecursion,
     "A -> B | A \"x\" | \"y\"\nB -> A", "A -> \"y\" A'\nA' -> \"x\" A' | empty\n"},
    {"a name taken twice over is not taken again", transformation::leftRecursion,
     "E -> E \"(\" | \")\"\nE' -> \"x\"\nE'' -> \"y\"",
     "E -> \")\" E'''\nE' -> \"x\"\nE'' -> \"y\"\nE''' -> \"(\" E''' | empty\n"},
    {"a nonterminal that derives itself alone loses that production", transformation::leftRecursion,
     "S -> S | \"a\"", "S -> \"a\"\n"},
    {"nothing left-recursive stays as it is", transformation::leftRecursion,
     "S -> identifier \"+\" S | identifier", "S -> identifier \"+\" S | identifier\n"},
    {"the first-first grammar left-factored", transformation::leftFactor,
     "S -> identifier \"+\" S | identifier", "S -> identifier S'\nS' -> \"+\" S | empty\n"},
    {"the dangling else left-factored", transformation::leftFactor,
     "S -> \"if\" E \"then\" S | \"if\" E \"then\" S \"else\" S | identifier\nE -> identifier",
     "S -> \"if\" E \"then\" S S' | identifier\nE -> identifier\nS' -> \"else\" S | empty\n"},
    {"identical alternatives are left as they are", transformation::leftFactor, "S -> S | S",
     "S -> S | S\n"},
    {"a name already taken is not taken again", transformation::leftFactor,
     "S -> \"a\" \"b\" | \"a\" \"c\" | S'\nS' -> \"d\"",
     "S -> \"a\" S'' | S'\nS' -> \"d\"\nS'' -> \"b\" | \"c\"\n"},
    {"an unproductive and then an unreachable nonterminal", transformation::useless,
     "S -> identifier | D \"+\"\nD -> D \"-\"\nU -> number",
     "%token number \"+\" \"-\"\nS -> identifier\n"},
    {"a word no rule uses any more stays a word the lexer knows", transformation::useless,
     "S -> identifier\nA -> \"b\"", "%token \"b\"\nS -> identifier\n"},
    {"productions kept where nothing is useless", transformation::useless,
     "S -> \"(\" S \")\" | empty", "S -> \"(\" S \")\" | empty\n"},
    {"precedence declarations are kept", transformation::leftFactor,
     "%left \"+\"\nE -> E \"+\" E | identifier", "%left \"+\"\nE -> E \"+\" E | identifier\n"},
    {"a n b n in Chomsky normal form: a new start keeps the empty text", transformation::cnf,
     "S -> \"a\" S \"b\" | empty",
     "S0 -> empty | T_a S_1\nS -> T_a S_1\nT_a -> \"a\"\nT_b -> \"b\"\nS_1 -> S T_b | \"b\"\n"},
    {"units, terminals apart and long right sides split", transformation::cnf,
     "E -> E \"+\" T | T\nT -> \"(\" E \")\" | identifier",
     "E0 -> E E_1 | T_lparen T_1 | identifier\nE -> E E_1 | T_lparen T_1 | identifier\n"
     "T -> T_lparen T_1 | identifier\nT_plus -> \"+\"\nT_lparen -> \"(\"\nT_rparen -> \")\"\n"
     "E_1 -> T_plus T\nT_1 -> E T_rparen\n"},
    {"a unit cycle goes with the units", transformation::cnf, "S -> A\nA -> B | \"x\"\nB -> A",
     "S -> \"x\"\n"},
    {"a grammar in the normal form stays as it is", transformation::cnf,
     "S -> A B\nA -> \"a\"\nB -> \"b\"", "S -> A B\nA -> \"a\"\nB -> \"b\"\n"},
};

TEST(transform, turnsTheTextbookCasesIntoTheirGrammars) {
    for (const row& r : rows) {
        SCOPED_TRACE(r.meaning);
        const exprlab::transformed t = exprlab::transform(readOrFail(r.grammar), r.how);
        EXPECT_EQ(t.refused, "");
        EXPECT_EQ(rulesOf(t.grammar), r.expected) << t.grammar;
        // Exactly one of the two must be there: steps when something was done, or a word in
        // unchanged when nothing was.
        EXPECT_EQ(t.steps.empty(), !t.unchanged.empty());
    }
}

// Each step a transformation takes, and no other: its kind and the
// nonterminal it worked on.
TEST(transform, saysEachStepItTakes) {
    // The steps are listed in the order they are taken. In the third case N must lose its empty
    // production before S is worked on, since S -> N S "a" is left-recursive only because N can
    // vanish.
    const struct {
        transformation how;
        const char* grammar;
        std::vector<std::string> steps;  // "kind nonterminal"
    } cases[] = {
        {transformation::leftRecursion, "S -> S | \"a\"", {"direct S"}},
        {transformation::leftRecursion, "E -> E \"+\" T | T\nT -> identifier", {"direct E"}},
        {transformation::leftRecursion,
         "S -> N S \"a\" | \"b\"\nN -> \"c\" | empty",
         {"empty N", "direct S"}},
        {transformation::leftFactor, "S -> \"a\" \"b\" | \"a\" \"c\"", {"factor S"}},
        {transformation::useless, "S -> identifier\nA -> \"b\"", {"unreachable A"}},
        {transformation::leftFactor, "S -> S | S", {}},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.grammar);
        const exprlab::transformed t = exprlab::transform(readOrFail(r.grammar), r.how);
        // Sized beforehand, because std::transform writes over elements that must already exist.
        std::vector<std::string> steps(t.steps.size());
        std::transform(
            t.steps.begin(), t.steps.end(), steps.begin(),
            [](const exprlab::transformStep& s) { return s.step + " " + s.nonterminal; });
        // Comparing whole vectors catches an extra, missing or reordered step, which checking for
        // single steps would not.
        EXPECT_EQ(steps, r.steps);
    }
}

TEST(transform, bringsTheTextbookExpressionsToLl1) {
    for (const char* text : {"E -> E \"+\" T | E \"-\" T | T\nT -> T \"*\" F | T \"/\" F | F\n"
                             "F -> \"(\" E \")\" | identifier | number",
                             "S -> identifier \"+\" S | identifier"}) {
        const grammar::grammar g = readOrFail(text);
        // Production 0 is the added start production, so productions[1] is the first alternative
        // written. E -> E "+" T begins with the start symbol and needs its left recursion removed;
        // S -> identifier "+" S does not, and its shared beginning is factored out instead.
        const exprlab::transformed t = exprlab::transform(g, g.productions[1].rhs[0] == g.start()
                                                                 ? transformation::leftRecursion
                                                                 : transformation::leftFactor);
        // The result is read back from its printed text, so the test also holds that transform
        // writes notation the reader takes.
        const grammar::analysed a = grammar::analyse(readOrFail(t.grammar));
        ASSERT_TRUE(a.done);
        EXPECT_TRUE(a.done->ll1.empty()) << t.grammar;
    }
}

// E0 to E63, each recursive on itself alone, so removing the recursion needs one new tail for
// each. The 64 read are still within the limit; the first tail too many is what the refusal is
// about.
std::string ladder() {
    std::string text;
    for (int n = 0; n < 64; ++n)
        text += "E" + std::to_string(n) + " -> E" + std::to_string(n) +
                " \"+\" identifier | identifier\n";
    return text;
}

// R0 -> "a" ... "a" | R1, and so on: each right side of sixteen symbols
// splits into fourteen pieces.
std::string longSides() {
    // A right side of n symbols cut into pairs needs n - 2 new nonterminals: 16 symbols give 14,
    // and six such sides give 84. The grammar as read has only R0 to R5 and one word, so it passes
    // the reader and fails only once it is split.
    std::string out;
    for (int k = 0; k < 6; ++k) {
        out += "R" + std::to_string(k) + " ->";
        for (int n = 0; n < 16; ++n)
            out += " \"a\"";
        // The unit alternative links each rule to the next, so all six can be reached from R0; the
        // last has none to link to.
        out += k < 5 ? " | R" + std::to_string(k + 1) + "\n" : "\n";
    }
    return out;
}

TEST(transform, refusesInOneLineWhatCannotBeDone) {
    const std::string tall = ladder();
    // The grammar is a std::string here because two of the texts are built by the functions above.
    // The refused field is only the beginning of the message, so a row can stop before the part it
    // does not want to fix.
    const struct {
        transformation how;
        std::string grammar;
        const char* refused;
    } refusals[] = {
        {transformation::useless, "S -> S \"a\"", "the start symbol S derives no text"},
        {transformation::leftRecursion, "S -> S \"a\" | S \"b\"",
         "the start symbol S derives no text"},
        // sixteen optional symbols: 65536 ways to leave some out
        {transformation::leftRecursion,
         "S -> N S N N N N N N N N N N N N N N | \"a\"\nN -> \"n\" | empty",
         "removing the empty productions would make more than"},
        // 64 nonterminals, each left-recursive: 128 after
        {transformation::leftRecursion, tall,
         "the result would pass a limit of the notation: the grammar has more nonterminals than "
         "the 64"},
        {transformation::cnf, "S -> S \"a\"",
         "the start symbol S derives no text: a grammar whose language is empty has no Chomsky "
         "normal form"},
        // six right sides of sixteen symbols: 84 pieces
        {transformation::cnf, longSides(), "the result would pass a limit of the notation: "},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.grammar);
        const exprlab::transformed t = exprlab::transform(readOrFail(r.grammar), r.how);
        // rfind from position 0 answers 0 only if the message starts with the expected words; on
        // any other message it gives npos.
        EXPECT_EQ(t.refused.rfind(r.refused, 0), 0U) << t.refused;
        EXPECT_EQ(t.refused.find('\n'), std::string::npos);
        // A refusal leaves no grammar behind, not even a half-made one.
        EXPECT_EQ(t.grammar, "");
    }
}

// --- the same language -----------------------------------------------------

// Whether a grammar derives a text of its words, by Earley's algorithm: an
// item is a production, a dot and where it began; predicting a nullable
// nonterminal also steps over it (Aycock and Horspool's mend for empty
// productions).
bool derives(const grammar::grammar& g, const std::vector<grammar::symbol>& text) {
    // The nonterminals that can derive the empty text, found by fixpoint: an empty right side
    // passes all_of at once, and a longer one passes when all its symbols are already marked.
    // Terminals are never marked, since only left sides are. Marks are only ever added, so the
    // passes end with the first that adds none.
    std::vector<bool> empty(static_cast<std::size_t>(g.symbolCnt()), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (const grammar::production& p : g.productions)
            if (!empty[static_cast<std::size_t>(p.lhs)] &&
                std::all_of(p.rhs.begin(), p.rhs.end(),
                            [&](grammar::symbol s) { return empty[static_cast<std::size_t>(s)]; }))
                grew = empty[static_cast<std::size_t>(p.lhs)] = true;
    }
    using item = std::tuple<std::size_t, std::size_t, std::size_t>;
    // One set for each position, the one after the last word included. seen refuses duplicates,
    // without which a left-recursive rule would be predicted for ever; sets keeps the same items
    // in the order found, so that they can be walked by index while more are added.
    std::vector<std::set<item>> seen(text.size() + 1);
    std::vector<std::vector<item>> sets(text.size() + 1);
    const auto add = [&](std::size_t k, item i) {
        if (seen[k].insert(i).second)
            sets[k].push_back(i);
    };
    add(0, {0, 0, 0});
    for (std::size_t k = 0; k <= text.size(); ++k) {
        // add may append to the very set being walked, so the size is read again each time and an
        // index is used, which a growing vector does not invalidate.
        for (std::size_t n = 0; n < sets[k].size(); ++n) {
            // A copy, not a reference: add can make sets[k] reallocate and leave a reference
            // dangling.
            const auto [p, dot, from] = sets[k][n];
            const auto& rhs = g.productions[p].rhs;
            // The production is complete: every item in the set where it began that waits for its
            // left side moves its dot over it.
            if (dot == rhs.size()) {
                for (std::size_t m = 0; m < sets[from].size(); ++m) {
                    const auto [q, d, f] = sets[from][m];
                    if (d < g.productions[q].rhs.size() &&
                        g.productions[q].rhs[d] == g.productions[p].lhs)
                        add(k, {q, d + 1, f});
                }
            } else if (!g.isTerminal(rhs[dot])) {
                // A nonterminal is next, so each of its productions may begin here, at k.
                for (std::size_t q = 0; q < g.productions.size(); ++q)
                    if (g.productions[q].lhs == rhs[dot])
                        add(k, {q, 0, k});
                // A completion of an empty production looks only at the items its set holds at
                // that moment and would miss one added later. Stepping over at once closes that
                // gap: with S -> N "a" and N -> empty, the item S -> N . "a" is there as soon as N
                // is predicted.
                if (empty[static_cast<std::size_t>(rhs[dot])])
                    add(k, {p, dot + 1, from});
            } else if (k < text.size() && rhs[dot] == text[k]) {
                // The next word matches, so the item goes into the following set with its dot
                // moved on. The test of k keeps the last set, which has no word after it, from
                // reading past the text.
                add(k + 1, {p, dot + 1, from});
            }
        }
    }
    // The text is a sentence if the start production, whose right side is the start symbol alone,
    // is complete at the end and began at 0.
    return seen[text.size()].contains({0, 1, 0});
}

// Whether a grammar accepts a text as typed: its own lexer's lexemes, none
// of them an error, derived by the grammar.
bool accepts(const grammar::grammar& g, const grammar::lexicon& words, const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader, words.graph);
    std::vector<grammar::symbol> lexemes;
    // A text of n characters has at most n lexemes and then the end, so n + 1 calls are enough;
    // the bound keeps the loop finite if the end never comes.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::int32_t t = words.terminalOf(analyzer.getLexem());
        // A negative answer means the lexeme is no terminal of this grammar, so the text cannot be
        // a sentence.
        if (t < 0)
            return false;
        // The end is not put among the lexemes, because derives marks it by the length of the
        // text.
        if (t == lexer::termEnd)
            return derives(g, lexemes);
        lexemes.push_back(t);
    }
    return false;
}

// Every text of up to four of the grammars' words, and random ones that
// mostly are not sentences: identifiers and numbers, words run together,
// a character no grammar has.
std::vector<std::string> texts(std::mt19937& random) {
    // The list is its own queue: each text in turn is extended by the three words. The 40 texts of
    // up to three words give 120 more, and with the empty one that is 1 + 3 + 9 + 27 + 81 = 121,
    // so the bound falls exactly after the last text of four words.
    std::vector<std::string> out{""};
    for (std::size_t from = 0; out.size() < 121; ++from)
        for (const char* w : {"a", "b", "c"})
            out.push_back(out[from] + (out[from].empty() ? "" : " ") + w);
    const char* pieces[] = {"a", "b", "c", "ab", "x", "7", " ", "#", "if", "i"};
    // 120 more of one to six pieces, without separators unless a space is drawn, so that "a" and
    // "b" may run together into another lexeme.
    for (int n = 0; n < 120; ++n) {
        std::string text;
        for (int k = std::uniform_int_distribution<>(1, 6)(random); k > 0; --k)
            text += pieces[std::uniform_int_distribution<>(0, 9)(random)];
        out.push_back(text);
    }
    return out;
}

std::string randomGrammar(std::mt19937& random) {
    const char* names[] = {"S", "A", "B", "C"};
    const char* words[] = {"\"a\"", "\"b\"", "\"c\"", "identifier", "number", "\"if\""};
    // A number from 0 to n - 1; n must be at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<>(0, n - 1)(random); };
    std::string out;
    // Only the first one to four names get a rule, and right sides draw from those alone, so no
    // nonterminal is used without being defined.
    const int rules = 1 + pick(4);
    for (int n = 0; n < rules; ++n) {
        out += std::string(names[n]) + " ->";
        for (int a = 1 + pick(3); a > 0; --a) {
            std::string alt;
            // Zero to three symbols; none, one time in four, is written as empty.
            for (int k = pick(4); k > 0; --k)
                alt += std::string(" ") + (pick(2) == 0 ? names[pick(rules)] : words[pick(6)]);
            out += (alt.empty() ? " empty" : alt) + (a > 1 ? " |" : "");
        }
        out += "\n";
    }
    // Most of the time a rule no sentence uses holds the words, so that a
    // transformation that drops it must keep them words of the lexer.
    return out + (pick(4) > 0 ? "W -> \"a\" \"b\" \"c\"\n" : "");
}

TEST(transform, keepsTheLanguageOfRandomGrammars) {
    // A fixed seed repeats the same run with the same standard library. The texts and the grammars
    // draw from one engine, so a change to how texts draws also changes every grammar after it.
    std::mt19937 random(35);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const std::vector<std::string> all = texts(random);
    int compared = 0;
    for (int n = 0; n < 160; ++n) {
        const std::string text = randomGrammar(random);
        const grammar::grammar g = readOrFail(text);
        const grammar::lexicon before(g);
        for (const transformation how : {transformation::leftRecursion, transformation::leftFactor,
                                         transformation::useless, transformation::cnf}) {
            const exprlab::transformed t = exprlab::transform(g, how);
            // A refusal is a proper answer for a random grammar, for example one whose start
            // derives nothing. It is not counted as compared, and the count at the end sees to it
            // that refusals do not empty the test.
            if (!t.refused.empty())
                continue;
            SCOPED_TRACE(text + "->\n" + t.grammar);
            const grammar::readResult again = grammar::read(t.grammar);
            ASSERT_TRUE(again.ok());
            // The steps are checked apart from the language: applied to g, they must lead to the
            // grammar read back.
            EXPECT_EQ(testing_support::replayFault(g, t, again.read), "");
            const grammar::lexicon after(again.read);
            // Each side uses the lexicon of its own grammar, so a word the result no longer knew
            // would show up here as a difference.
            for (const std::string& s : all)
                // cppcheck-suppress useStlAlgorithm
                ASSERT_EQ(accepts(g, before, s), accepts(again.read, after, s)) << s;
            // Keeping the language is not enough for this one, as a grammar returned untouched
            // would pass; the recursion must also be gone.
            if (how == transformation::leftRecursion) {
                const grammar::analysed a = grammar::analyse(again.read, grammar::depth::runs);
                ASSERT_TRUE(a.done);
                EXPECT_TRUE(a.done->props.leftRecursive.empty());
            }
            ++compared;
        }
    }
    // Of 160 times 4, or 640, possible comparisons.
    EXPECT_GT(compared, 400);
}

// Earley's chart, CYK's table over the normal form and the recognizer
// here, written apart from both, tell the same sentences; and every tree
// shown is one of the text.
TEST(transform, generalParsersAgreeOnRandomGrammars) {
    std::mt19937 random(42);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const std::vector<std::string> all = texts(random);
    int sentences = 0;
    for (int n = 0; n < 120; ++n) {
        const std::string text = randomGrammar(random);
        SCOPED_TRACE(text);
        const grammar::grammar g = readOrFail(text);
        const grammar::analysed a = grammar::analyse(g, grammar::depth::runs);
        ASSERT_TRUE(a.done);
        for (const std::string& s : all) {
            const exprlab::generalRuns r = exprlab::generalRun(*a.done, s);
            const bool expected = accepts(g, a.done->derivedLexer, s);
            ASSERT_EQ(r.earley.chart.sentence, expected) << s;
            // Without a normal form there is no table to ask, and then no text may be a sentence
            // at all.
            if (r.cyk.normal.form)
                ASSERT_EQ(r.cyk.table.sentence, expected) << s;
            else
                ASSERT_FALSE(expected) << s;
            ASSERT_EQ(r.earley.trees.shown.empty(), !expected) << s;
            // The first tree derives the text.
            if (r.earley.derivations && !r.earley.derivations->tooLong) {
                // The last line of a leftmost derivation has only terminals left, and they must be
                // the lexemes of the text in order. A derivation marked tooLong is passed over.
                ASSERT_EQ(r.earley.derivations->leftmost.back().symbols, r.lexed.terminals) << s;
            }
            if (expected)
                ++sentences;
        }
    }
    // Parsers that refused everything would agree too, so enough of the texts must be real
    // sentences.
    EXPECT_GT(sentences, 300);
}

}  // namespace
