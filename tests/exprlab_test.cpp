// exprlab as a process: a grammar with an error is refused in one line that
// names its place, with status 2 and nothing on standard output; the JSON
// analysis and runs are those the lab's code gives; and the derived runs on
// the built-in grammar print what the programs print.
#include "tests/programcheck.h"

#include "testsupport/checkcases.h"
#include "testsupport/grammars.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const std::string exprlabPath = EXPRLAB_PATH;
const std::string samples = GRAMMAR_SAMPLES_DIR;

std::string grammarFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(exprlab, refusesABadGrammarInOneLineThatNamesItsPlace) {
    const struct {
        const char* text;
        std::string says;
    } cases[] = {
        {"S -> identifier \"\"", ":1:17: \"\" is no word"},
        {"S -> T", ":1:6: T is used but never defined"},
        {"S identifier", ":1:3: a rule needs"},
        {"", ":1:1: the grammar has no rule"},
        {"number -> S", ":1:1: \"number\" is a terminal's name"},
    };
    for (const auto& c : cases) {
        const std::string file = grammarFile("bad.grammar", c.text);
        const processResult r = runProgram(exprlabPath, {"--grammar", file, "a"});
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("exprlab: " + file + c.says, 0), 0U) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    const processResult missing = runProgram(exprlabPath, {"--grammar", "/nonexistent/g"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("cannot read /nonexistent/g"), std::string::npos);
}

// Spellings from other books get what they likely mean in their error; a
// production written twice is read as written, with a warning line.
TEST(exprlab, answersOtherNotationsWithWhatTheyMean) {
    const struct {
        const char* text;
        const char* hint;
    } cases[] = {
        {"S -> identifier | eps", ":1:19: eps is used but never defined: give it a rule; "
                                  "did you mean empty, the empty alternative?"},
        {"S -> identifier | epsilon", "; did you mean empty, the empty alternative?"},
        {"S -> identifier | \xCE\xBB",
         "; did you mean empty (or \xCE\xB5), the empty alternative?"},
        {"S -> identifier | \xCF\xB5",
         "; did you mean empty (or \xCE\xB5), the empty alternative?"},
        {"S -> id \"+\" id", ":1:6: id is used but never defined: give it a rule; did you mean "
                             "identifier?"},
        {"S ::= identifier", ":1:3: a rule needs \"->\" (or \"\xE2\x86\x92\") after the name it "
                             "defines; \"::=\" is written \"->\" here"},
        {"S -> identifier '+' S", "; did you mean \"+\"? A word stands in double quotes"},
    };
    for (const auto& c : cases) {
        const std::string file = grammarFile("other.grammar", c.text);
        const processResult r = runProgram(exprlabPath, {"--grammar", file});
        EXPECT_EQ(r.status, 2) << c.text;
        const std::string tail = std::string(c.hint) + "\n";
        ASSERT_GE(r.err.size(), tail.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << c.text;
    }
    const std::string twice =
        grammarFile("twice.grammar", "S -> identifier \"+\" S | identifier\nS -> identifier");
    const processResult r = runProgram(exprlabPath, {"--json", "--grammar", twice});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "exprlab: " + twice +
                         ":2: warning: production 3, S -> identifier, repeats production 2 of "
                         "line 1: both are kept, and the tables cannot choose between them\n");
    const nlohmann::json warnings = jsonLines(r.out)[0]["analysis"]["warnings"];
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0]["line"], 2);
    EXPECT_EQ(warnings[0]["production"], 3);
    EXPECT_EQ(warnings[0]["repeats"], 2);
}

TEST(exprlab, writesTheAnalysisAsJson) {
    const processResult r =
        runProgram(exprlabPath, {"--json", "--grammar", samples + "/ambiguous.grammar"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2U);
    const nlohmann::json& a = lines[0]["analysis"];
    EXPECT_EQ(a["leftRecursive"], nlohmann::json::array({"E"}));
    EXPECT_EQ(a["first"]["E"], nlohmann::json::array({"ident", "("}));
    EXPECT_EQ(a["follow"]["E"], nlohmann::json::array({"end", ")", "*", "+"}));
    EXPECT_EQ(a["slr1"]["conflicts"].size(), 4U);
    EXPECT_EQ(a["lalr1"]["conflicts"].size(), 4U);
    const nlohmann::json& cell = a["slr1"]["conflicts"][0];
    EXPECT_EQ(cell["actions"], nlohmann::json::array({"shift 5", "reduce 2"}));
    EXPECT_EQ(cell["actionValues"], nlohmann::json::parse(R"([{"kind": "shift", "target": 5},
                                                              {"kind": "reduce", "target": 2}])"));
    EXPECT_EQ(cell["kind"], "shift/reduce");
    EXPECT_TRUE(cell["example"].is_string());
    EXPECT_TRUE(a["lr1"]["states"].is_number());
    // The tables behind the verdicts: the conflicts are the cells that hold
    // more than one entry.
    const nlohmann::json& t = lines[1]["tables"];
    EXPECT_EQ(t["productions"].size(), 5U);
    EXPECT_EQ(t["productions"][1]["text"], "E -> E + E");
    // Spelt as the items and the sets spell them.
    EXPECT_EQ(t["productions"][4]["text"], "E -> ident");
    EXPECT_EQ(t["productions"][4]["rhs"], nlohmann::json::array({"ident"}));
    EXPECT_EQ(t["productions"][4]["written"], nlohmann::json::array({"identifier"}));
    // An LR(1) conflict names the LR(0) state whose items its state has.
    for (const nlohmann::json& c : a["lr1"]["conflicts"])
        EXPECT_EQ(t["lr1Cores"][c["state"].get<std::size_t>()], c["core"]);
    EXPECT_EQ(t["states"].size(), a["lr0"]["states"].get<std::size_t>());
    EXPECT_EQ(t["states"][0]["items"][0], "E' -> . E");
    const auto crowded = [](const nlohmann::json& cells, const char* key) {
        return std::count_if(cells.begin(), cells.end(),
                             [&](const nlohmann::json& c) { return c[key].size() > 1; });
    };
    EXPECT_EQ(crowded(t["action"], "actions"), 4);
    EXPECT_EQ(crowded(t["action"], "actionValues"), 4);
    EXPECT_EQ(t["action"][0]["actionValues"][0]["kind"], "shift");
    EXPECT_EQ(crowded(t["ll1"], "productions"), 2);
    EXPECT_EQ(t["lr1Cores"].size(), a["lr1"]["states"].get<std::size_t>());
}

// With a text: the events of the three runs, and last what each would
// print, or why it cannot run.
TEST(exprlab, runsTheTextThroughTheThreeDerivedTechniques) {
    const processResult builtIn = runProgram(exprlabPath, {"--json", "--", "x-(y+1)*2"});
    ASSERT_EQ(builtIn.status, 0) << builtIn.err;
    const nlohmann::json runs = jsonLines(builtIn.out).back()["runs"];
    EXPECT_EQ(runs["descent"]["output"], runProgram(callcheckPath, {"x-(y+1)*2"}).out);
    EXPECT_EQ(runs["shift"]["output"], runProgram(shiftcheckPath, {"x-(y+1)*2"}).out);
    EXPECT_EQ(runs["walk"]["output"].get<std::string>().substr(0, 12), "\nAll right.\n");
    const processResult left = runProgram(
        exprlabPath, {"--json", "--grammar", samples + "/left-recursive.grammar", "a-b-c"});
    const nlohmann::json leftRuns = jsonLines(left.out).back()["runs"];
    EXPECT_EQ(leftRuns["descent"]["refused"],
              "E -> E + T: E calls E again before it reads a lexeme");
    EXPECT_EQ(leftRuns["walk"], leftRuns["descent"]);
    EXPECT_EQ(leftRuns["shift"]["output"], "\nAll right.\n14");
    const processResult ambiguous =
        runProgram(exprlabPath, {"--json", "--grammar", samples + "/ambiguous.grammar", "a+b*c"});
    const nlohmann::json resolved = jsonLines(ambiguous.out).back()["runs"]["shift"]["resolved"];
    EXPECT_EQ(resolved.size(), 1U) << resolved;
}

// Every technique decides at the lexeme where the text stops being a
// prefix of a sentence; the walk too, when its stack empties before the
// text ends, does not blame the lexeme before.
TEST(exprlab, decidesAtTheLexemeWhereTheTextGoesWrong) {
    const struct {
        const char* grammar;
        const char* text;
        int byte;  // where all four stop
    } cases[] = {
        {"E -> identifier", "a b", 2},                 // text after a complete sentence
        {"E -> identifier", "a)", 1},                  // a byte the grammar has no terminal for
        {"E -> identifier", "", 0},                    // nothing at all
        {"E -> \"(\" E \")\" | identifier", "(a", 2},  // the end too soon
        {"E -> \"(\" E \")\" | identifier", "(a))", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grammar) + " with " + c.text);
        const std::string file = grammarFile("stop.grammar", c.grammar);
        const processResult r =
            runProgram(exprlabPath, {"--json", "--grammar", file, "--", c.text});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json runs = jsonLines(r.out).back()["runs"];
        for (const char* technique : {"walk", "descent", "ll1", "shift"})
            EXPECT_EQ(runs[technique]["stop"]["byte"], c.byte) << technique;
    }
}

// The text form ends with the verdict, where the programs' trace ends with
// theirs: first what the grammar makes of the text, then one account for
// the techniques that stop alike, each apart where a conflict resolved
// differently sends them different ways; a sentence a resolved parser
// rejects is said to be one, with the conflict that turned it away.
TEST(exprlab, endsWithTheVerdictOfTheDerivedRuns) {
    const std::string file = grammarFile("verdict.grammar", "E -> identifier");
    expectRun(exprlabPath, {"--grammar", file, "--shift", "--", "a b"}, std::string{} + R"(
Shift-reduce parse (derived shift-reduce parse); the stack after each move, states and symbols, bottom first
     move  state  at         action                              stack
        1      0  a          shift 1                             0 ident 1
        -      1  b          no action: error                    0 ident 1  <- fails here
  derived shift-reduce parse prints "\nError.\n1"

Runs
  derived walk: prints "\nError.\n1"
  derived descent: prints "\n1 2 2"
  derived LL(1) parse: prints "\nError.\n2"
  derived shift-reduce parse: prints "\nError.\n1"
  Earley parse: no sentence of the grammar
  CYK parse: no sentence of the grammar

Verdict
  no sentence of the grammar
  malformed: the derived walk, descent, LL(1) parse and shift-reduce parse stop at byte 2
    a b
      ^
    found:    identifier "b"
    expected: end of text
    reason:   a sentence is complete before identifier "b", and nothing may follow it
)",
              0);
    // The first alternative of S's conflict reads "a +" where the shift-reduce
    // parse, waiting, takes "a" alone.
    const processResult r = runProgram(
        exprlabPath, {"--grammar", samples + "/first-first.grammar", "--lexemes", "--", "a"});
    const std::string out = r.out.substr(r.out.find("\nVerdict\n"));
    EXPECT_NE(out.find("  well-formed: the derived shift-reduce parse accepts it\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  a sentence of the grammar (Earley: 1 tree)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  rejected: the derived walk, descent and LL(1) parse stop at byte 1, "
                       "the end of the text\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("    reason:   a sentence of the grammar, which the derived walk, descent "
                       "and LL(1) parse reject: they resolved the conflict at S on ident, and "
                       "took a way the sentence does not\n"),
              std::string::npos)
        << out;
}

// Where the descent, the walk or the LL(1) parse settles an LL(1) conflict
// by the first alternative, its line says so, as the shift-reduce parse's
// says which conflict it resolved.
TEST(exprlab, saysWhereTheFirstAlternativeSettledAConflict) {
    const std::string grammar = samples + "/first-first.grammar";
    const processResult json = runProgram(exprlabPath, {"--json", "--grammar", grammar, "a+b"});
    int resolved = 0;
    for (const nlohmann::json& line : jsonLines(json.out))
        for (const char* kind : {"test", "step", "ll1"})
            if (line.contains(kind) && line[kind].value("resolved", false))
                ++resolved;
    EXPECT_EQ(resolved, 6) << "two choices in each of the three techniques";
    const processResult text = runProgram(exprlabPath, {"--grammar", grammar, "a+b"});
    EXPECT_NE(text.out.find("yes, first of a conflict"), std::string::npos);
    EXPECT_NE(text.out.find("(conflict: the first production taken)"), std::string::npos);
}

// Longer names than a column was made for push the next column on, never
// into it: the GOTO headings, and an action and the stack after it.
TEST(exprlab, keepsAGapBetweenColumnsWhateverTheNames) {
    const std::string file =
        grammarFile("long.grammar", "LongExpression -> LongExpression \"+\" LongerTermination | "
                                    "LongerTermination\nLongerTermination -> identifier | \"(\" "
                                    "LongExpression \")\"");
    const processResult tables = runProgram(exprlabPath, {"--grammar", file});
    EXPECT_NE(tables.out.find("| LongExpression LongerTermination\n"), std::string::npos)
        << tables.out;
    EXPECT_NE(tables.out.find("\n  LongerTermination no        ident ("), std::string::npos)
        << tables.out;
    const processResult r = runProgram(exprlabPath, {"--grammar", file, "--shift", "--", "a+(b)"});
    EXPECT_NE(r.out.find("reduce LongerTermination -> identifier, goto 4 0 LongerTermination 4\n"),
              std::string::npos)
        << r.out;
}

TEST(exprlab, drawsTheDerivedGraphAndTheAutomata) {
    struct row {
        const char* which;
        const char* shows;
    };
    for (const row& r :
         {row{"walk", "digraph syntax"}, row{"shift", "digraph shift"},
          row{"lalr1", "E -> E + T .  { end ) + - }"}, row{"lr1", "E -> E + T .  { end + - }"}}) {
        SCOPED_TRACE(r.which);
        const processResult out = runProgram(
            exprlabPath, {"--grammar", samples + "/left-recursive.grammar", "--dot", r.which});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.out.rfind("// ", 0), 0U);
        EXPECT_NE(out.out.find(r.shows), std::string::npos) << out.out;
    }
}

// The shift-reduce parse runs on the table chosen: on LR(1)-not-LALR(1),
// LALR(1) resolves a conflict LR(1) does not have, the two print alike;
// a grammar past the LR(1) limit says why the LR(1) parse cannot run, and
// has no LR(1) picture.
TEST(exprlab, runsTheShiftReduceParseOnTheTableChosen) {
    const std::string file = samples + "/lr1-not-lalr.grammar";
    std::vector<nlohmann::json> runs;
    for (const char* table : {"slr1", "lalr1", "lr1"}) {
        const processResult r = runProgram(
            exprlabPath, {"--json", "--grammar", file, "--table", table, "--shift", "(a)"});
        ASSERT_EQ(r.status, 0) << r.err;
        runs.push_back(jsonLines(r.out).back()["runs"]);
        EXPECT_EQ(runs.back()["table"], table);
        EXPECT_EQ(runs.back()["shift"]["output"], "\nAll right.\n5");
    }
    EXPECT_EQ(runs[1]["shift"]["resolved"].size(), 1U);
    EXPECT_EQ(runs[2]["shift"]["resolved"].size(), 0U);
    const std::string wide = grammarFile("wide.grammar", lr1PastItsLimit());
    const processResult lr1 =
        runProgram(exprlabPath, {"--json", "--grammar", wide, "--table", "lr1", "--shift", "a"});
    ASSERT_EQ(lr1.status, 0) << lr1.err;
    EXPECT_NE(jsonLines(lr1.out).back()["runs"]["shift"]["refused"].get<std::string>().find(
                  "no LR(1) table: its canonical collection has more than 4000 states"),
              std::string::npos);
    const processResult dot = runProgram(exprlabPath, {"--grammar", wide, "--dot", "lr1"});
    EXPECT_EQ(dot.status, 2);
    EXPECT_EQ(dot.out, "");
    EXPECT_NE(dot.err.find("no LR(1) automaton"), std::string::npos) << dot.err;
}

// An LL(1) step says it settled a conflict only where its cell holds more
// than one production.
TEST(exprlab, marksTheLl1StepsThatSettleAConflictAndNoOthers) {
    const struct {
        std::string grammar;  // empty: the built-in one
        const char* text;
        std::vector<int> resolved;  // the steps marked
    } rows[] = {
        {"", "a+b*(c-1)", {}},
        {samples + "/first-first.grammar", "a+b", {1, 4}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.grammar);
        std::vector<std::string> args{"--json", "--ll1", r.text};
        if (!r.grammar.empty())
            args.insert(args.begin(), {"--grammar", r.grammar});
        const processResult out = runProgram(exprlabPath, args);
        ASSERT_EQ(out.status, 0) << out.err;
        std::vector<int> marked;
        for (const nlohmann::json& line : jsonLines(out.out))
            if (line.contains("ll1") && line["ll1"].value("resolved", false))
                marked.push_back(line["ll1"]["n"].get<int>());
        EXPECT_EQ(marked, r.resolved);
    }
}

// Where a run fails, it expects what may follow the text it read: each
// terminal tried from where it read last, not only those the state or the
// cell it fails in acts on after reductions or empty expansions made on
// the lookahead.
TEST(exprlab, expectsWhatMayFollowTheTextRead) {
    const std::string textbook = grammarFile(
        "etf.grammar", "E -> E \"+\" T | T\nT -> T \"*\" F | F\nF -> \"(\" E \")\" | identifier\n");
    const std::string brackets =
        grammarFile("brackets.grammar", "S -> \"(\" A \")\" | \"[\" A \"]\"\nA -> \"a\" | empty\n");
    const struct {
        std::string grammar;  // empty: the built-in one
        const char* text;
        std::vector<const char*> runs;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "a+(b", {"walk", "descent", "ll1", "shift"}, {")", "*", "+", "-", "/"}},
        {"", "a b", {"walk", "descent", "ll1", "shift"}, {"end", "*", "+", "-", "/"}},
        {textbook, "(a", {"shift"}, {")", "*", "+"}},
        {brackets, "( ]", {"walk", "descent", "ll1", "shift"}, {")", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grammar + " " + c.text);
        std::vector<std::string> args{"--json", c.text};
        if (!c.grammar.empty())
            args.insert(args.begin(), {"--grammar", c.grammar});
        const processResult r = runProgram(exprlabPath, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json runs = jsonLines(r.out).back()["runs"];
        for (const char* run : c.runs)
            EXPECT_EQ(runs[run]["stop"]["expected"], c.expected) << run;
    }
}

// Whether every quoted string of a picture closes on its own line: a
// backslash or a quote left bare in a label runs it into the next.
bool quotesClose(const std::string& dot) {
    bool quoted = false;
    for (std::size_t i = 0; i < dot.size(); ++i) {
        if (dot[i] == '\n' && quoted)
            return false;
        if (quoted && dot[i] == '\\')
            ++i;
        else if (dot[i] == '"')
            quoted = !quoted;
    }
    return !quoted;
}

// Words made of the characters a picture's labels escape are drawn, each
// label a string that ends where it should.
TEST(exprlab, quotesEveryLabelOfEveryPicture) {
    const std::string file =
        grammarFile("backslash.grammar", "S -> \"\\\\\" S | \"a\\\\b\" | identifier\n");
    for (const char* which : {"walk", "shift", "lalr1", "lr1", "lexer"}) {
        SCOPED_TRACE(which);
        const processResult out = runProgram(exprlabPath, {"--grammar", file, "--dot", which});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_TRUE(quotesClose(out.out)) << out.out;
    }
}

// A learner's words stand in the pictures as in the tables: the walk's
// choices and accepting states name them, never the lexer's eight alone.
TEST(exprlab, drawsEveryShippedGrammarWithItsOwnWords) {
    struct row {
        const char* grammar;
        const char* which;
        const char* shows;  // a label only the grammar's own words make
    };
    for (const row& r :
         {row{"statements", "walk", "accept while"}, row{"statements", "walk", "{ident { while}"},
          row{"dangling-else", "walk", "accept then"}, row{"relations", "shift", "<="},
          row{"binary", "lexer", "digraph"}, row{"expressions", "walk", "accept ident"}}) {
        SCOPED_TRACE(std::string(r.grammar) + " " + r.which);
        const processResult out = runProgram(
            exprlabPath, {"--grammar", samples + "/" + r.grammar + ".grammar", "--dot", r.which});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_NE(out.out.find(r.shows), std::string::npos) << out.out;
    }
}

// --earley shows the chart, the trees asked for and the derivations of
// the tree asked for; --cyk the table; the Verdict says first what the
// grammar makes of the text.
TEST(exprlab, showsEarleysChartTheTreesAskedForAndCyksTable) {
    const std::string file = grammarFile("sum.grammar", "S -> S \"+\" S | identifier");
    const processResult r = runProgram(exprlabPath, {"--grammar", file, "--earley", "--trees", "1",
                                                     "--tree", "2", "--cyk", "--", "a+b+c"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"  set 5, after identifier \"c\", at the end of the text\n",
          "    5:2     [S -> S + S ., 0]  completed by 5:0, from 4:1\n",
          "Trees of the text (Earley parse): 2 trees\n  tree 1, 10 nodes:\n",
          "  ambiguous: trees 1 and 2 part at S from 0 to 5 (\"a + b + c\"), which ",
          "S -> S \"+\" S derives in both, split differently\n", "Derivations of tree 2;",
          "    =>  S + {S + [S]}\n", "  length 5  S0,S\n",
          "  a sentence of the grammar: S0 is in the top cell (0, 5)\n",
          "  Earley parse: a sentence of the grammar, 2 trees\n",
          "  CYK parse: a sentence of the grammar\n",
          "Verdict\n  a sentence of the grammar (Earley: 2 trees)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("  tree 2,"), std::string::npos) << r.out;
}

TEST(exprlab, answersHelpVersionAndABadCommandLine) {
    EXPECT_EQ(runProgram(exprlabPath, {"--help"}).out.rfind("usage: exprlab", 0), 0U);
    expectRun(exprlabPath, {"--version"}, "exprlab " EXPRCHECK_VERSION "\n", 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                                 {"a", "b"},
                                                 {"--dot", "tree"},
                                                 {"--table", "lr0", "a"},
                                                 {"--table"},
                                                 {"--grammar"},
                                                 {"--verdict", "a"},
                                                 // a technique shown needs a text to show
                                                 {"--shift"},
                                                 {"--walk"},
                                                 {"--descent"},
                                                 {"--ll1"},
                                                 {"--lexemes"},
                                                 {"--earley"},
                                                 {"--cyk"},
                                                 // a count of trees from 1 to 256
                                                 {"--trees", "0", "a"},
                                                 {"--trees", "257", "a"},
                                                 {"--tree", "x", "a"},
                                                 {"--tree"},
                                                 {"--transform", "cnf", "--earley"}}) {
        const processResult r = runProgram(exprlabPath, args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// Every figure and example of every shipped grammar, as exprlab writes
// them: regenerate with
//   build/release/bin/exprlab --grammar grammar/samples/NAME.grammar > tests/golden/lab/NAME.txt
// only where a change means to change them.
TEST(exprlab, writesTheShippedGrammarsAnalysesAsTheyWere) {
    for (const char* name :
         {"expressions", "left-recursive", "ambiguous", "unary-minus", "first-first",
          "lalr-not-slr", "lr1-not-lalr", "dangling-else", "assignment", "statements", "anbn",
          "relations", "binary", "precedence"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(GOLDEN_DIR) + "/lab/" + name + ".txt", std::ios::binary);
        const std::string golden{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(golden.empty());
        expectRun(exprlabPath, {"--grammar", samples + "/" + name + ".grammar"}, golden, 0);
    }
}

// The README's worked example is what the program prints.
TEST(exprlab, printsTheReadmesWorkedExample) {
    std::ifstream in(std::string(SOURCE_DIR) + "/README.md", std::ios::binary);
    const std::string readme{std::istreambuf_iterator<char>(in), {}};
    const std::size_t from = readme.find("ends with\n\n```\n");
    ASSERT_NE(from, std::string::npos);
    const std::size_t start = from + std::string("ends with\n\n```\n").size();
    const std::string shown = readme.substr(start, readme.find("```", start) - start);
    const processResult r =
        runProgram(exprlabPath, {"--grammar", samples + "/lalr-not-slr.grammar"});
    ASSERT_GE(r.out.size(), shown.size());
    EXPECT_EQ(r.out.substr(r.out.size() - shown.size()), shown);
}

TEST(exprlab, keepsTheJsonKeysOthersRead) {
    const processResult r =
        runProgram(exprlabPath, {"--json", "--grammar", samples + "/lalr-not-slr.grammar"});
    const std::vector<nlohmann::json> lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2U);
    const nlohmann::json& a = lines[0]["analysis"];
    EXPECT_EQ(a["nullable"], nlohmann::json::array());
    EXPECT_EQ(a["slr1"]["conflicts"][0]["terminal"], "+");
    EXPECT_EQ(a["slr1"]["conflicts"][0]["actions"], nlohmann::json::array({"shift 8", "reduce 5"}));
    EXPECT_EQ(a["lr0"]["states"], 10);
    EXPECT_EQ(a["lr1"]["states"], 14);
    EXPECT_EQ(a["shiftLoops"], nlohmann::json::array());
    const nlohmann::json& states = lines[1]["tables"]["states"];
    EXPECT_EQ(states[0]["kernel"], 1);
    EXPECT_EQ(states[0]["items"].size(), 6U);
    const nlohmann::json& lalr = lines[1]["tables"]["lalr1"];
    EXPECT_EQ(lalr["states"].size(), 10U);
    EXPECT_EQ(lalr["states"][4]["items"], nlohmann::json::parse(R"(["S -> L . + R", "R -> L ."])"));
    EXPECT_EQ(lalr["states"][4]["lookaheads"], nlohmann::json::parse(R"([["end"], ["end"]])"));
    EXPECT_EQ(lines[1]["tables"]["lr1"]["states"].size(), 14U);
    EXPECT_FALSE(lines[1]["tables"]["lr1"]["action"].empty());
    const nlohmann::json& conflict = a["slr1"]["conflicts"][0]["counterexample"];
    EXPECT_EQ(conflict["texts"], nlohmann::json::parse(R"(["a + b", null])"));
    EXPECT_EQ(conflict["at"], nlohmann::json::parse("[1, null]"));
    EXPECT_EQ(conflict["ambiguous"], false);
    EXPECT_EQ(conflict["trees"][0],
              nlohmann::json::parse(R"(["S", ["L", "ident"], "+", ["R", ["L", "ident"]]])"));
    EXPECT_EQ(conflict["trees"][1], nullptr);
    EXPECT_NE(conflict["why"].get<std::string>().find("FOLLOW(R) holds \"+\""), std::string::npos);
    const processResult merged =
        runProgram(exprlabPath, {"--json", "--grammar", samples + "/lr1-not-lalr.grammar"});
    const nlohmann::json lalrConflict =
        jsonLines(merged.out)[0]["analysis"]["lalr1"]["conflicts"][0];
    EXPECT_EQ(lalrConflict["merged"], nlohmann::json::parse("[4, 7]"));
    EXPECT_EQ(lalrConflict["counterexample"]["texts"],
              nlohmann::json::parse(R"js(["( a )", "+ a )"])js"));
    const processResult empty =
        runProgram(exprlabPath, {"--json", "--grammar", samples + "/unary-minus.grammar"});
    EXPECT_EQ(jsonLines(empty.out)[0]["analysis"]["nullable"], nlohmann::json::array({"Y", "Z"}));
}

// A lone - is a text; --json runs show the lexemes, the text form does not.
TEST(exprlab, readsItsCommandLineAsTheTracerDoes) {
    const processResult dash = runProgram(exprlabPath, {"--json", "--shift", "-"});
    ASSERT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(jsonLines(dash.out).back()["runs"]["shift"]["output"],
              runProgram(shiftcheckPath, {"-"}).out);
    const processResult json = runProgram(exprlabPath, {"--json", "a+b"});
    EXPECT_NE(json.out.find("{\"lexeme\": "), std::string::npos);
    const processResult text = runProgram(exprlabPath, {"a+b"});
    EXPECT_EQ(text.out.find("\nLexemes"), std::string::npos);
    EXPECT_NE(text.out.find("\nRuns\n"), std::string::npos);
}

// The grammar file may hold the lab's limit in bytes, and not one more.
TEST(exprlab, readsAGrammarFileUpToItsLimit) {
    std::string text = "S -> identifier #";
    text.resize(65536, 'x');
    const processResult most =
        runProgram(exprlabPath, {"--grammar", grammarFile("most.grammar", text), "a"});
    EXPECT_EQ(most.status, 0) << most.err;
    const processResult over =
        runProgram(exprlabPath, {"--grammar", grammarFile("over.grammar", text + "x"), "a"});
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("longer than the 65536 bytes the lab takes"), std::string::npos)
        << over.err;
}

// The move where the derived shift-reduce parse fails names what its state
// has an action on, what it tested there; the Verdict names what may follow.
TEST(exprlab, expectsWhatTheFailingStateActsOn) {
    const processResult r = runProgram(exprlabPath, {"--json", "--shift", "a+"});
    const std::vector<nlohmann::json> lines = jsonLines(r.out);
    const auto failing = std::find_if(lines.begin(), lines.end(), [](const nlohmann::json& l) {
        return l.contains("act") && l["act"].contains("fails");
    });
    ASSERT_NE(failing, lines.end());
    EXPECT_EQ((*failing)["act"]["expected"], nlohmann::json::array({1, 2, 3}));
}

std::vector<nlohmann::json> descentEvents(const std::string& out) {
    std::vector<nlohmann::json> events;
    for (nlohmann::json& line : jsonLines(out)) {
        const std::string kind = line.begin().key();
        if (kind == "enter" || kind == "test" || kind == "need" || kind == "take" ||
            kind == "leave") {
            line.begin().value().erase("set");
            events.push_back(std::move(line));
        }
    }
    return events;
}

// On the built-in grammar the lab's descent tests what callcheck tests, in
// the same order: event for event, but for the names of its sets.
TEST(exprlab, descendsAsCallcheckDoesOnTheBuiltInGrammar) {
    for (const checkCase& c : checkCases()) {
        if (c.text.size() > 200)
            continue;
        SCOPED_TRACE(c.meaning);
        const processResult lab = runProgram(exprlabPath, {"--json", "--descent", "--", c.text});
        const processResult trace =
            runProgram(exprtracePath, {"--json", "--descent", "--", c.text});
        EXPECT_EQ(descentEvents(lab.out), descentEvents(trace.out));
    }
}

// A run that would reduce for ever stops after the move that begins to
// repeat, marked as the one that decides, and says why.
TEST(exprlab, stopsARunThatWouldReduceForEver) {
    const std::string file = grammarFile(
        "hidden.grammar",
        "S -> \"-\" X \"+\" | S \"-\" | \"+\" X \"(\" | Y \"(\" Y \"-\"\n"
        "X -> Y B \"+\" | \"(\" \"+\" \"(\"\nB -> Y B \"+\" | \"(\" \"+\" \"(\"\nY -> empty\n");
    const processResult r =
        runProgram(exprlabPath, {"--json", "--grammar", file, "--", "- - - + / ("});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> lines = jsonLines(r.out);
    const nlohmann::json& shift = lines.back()["runs"]["shift"];
    EXPECT_EQ(shift["loops"],
              nlohmann::json::parse(
                  R"({"moves": 4, "state": 15, "terminal": "-", "production": "Y -> empty"})"));
    EXPECT_FALSE(shift.contains("output"));
    const std::string why = "reduces Y -> empty for ever in state 15 before \"-\": B -> Y B \"+\" "
                            "is left-recursive through the empty Y";
    EXPECT_EQ(shift["stops"], why);
    const nlohmann::json& last = lines[lines.size() - 3]["act"];
    EXPECT_EQ(last["n"], 4);
    EXPECT_EQ(last["loops"], true);
    const processResult text = runProgram(exprlabPath, {"--grammar", file, "--", "- - - + / ("});
    EXPECT_NE(text.out.find("  derived shift-reduce parse stops: " + why + "\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("\n  " + why + "; example \"+ -\"\n"), std::string::npos);
}

// Like the programs, the lab stops at the first write that fails, in one
// line and with status 1, however long its trace would have been.
TEST(exprlab, stopsAtTheFirstFailedWrite) {
    const std::string file = testing::TempDir() + "lab-limited.out";
    std::string text = "a";
    for (int i = 0; i < 60000; ++i)
        text += "+a";
    const processResult r =
        runProgram(exprlabPath, {"--", text}, {.stdoutFile = file.c_str(), .fileSizeLimit = 4096});
    EXPECT_EQ(r.status, 1);
    const std::string line = "exprlab: cannot write standard output: File too large\n";
    // A coverage build's counts, written as it ends, meet the limit too.
    EXPECT_EQ(countsWrittenAtExit ? r.err.substr(0, line.size()) : r.err, line);
}

}  // namespace

// --transform writes a grammar exprlab reads back: the left-recursive
// sample's descent refused before and run after; as JSON with its steps; a
// refusal is one line and status 2, and the option goes with nothing else.
TEST(exprlab, transformsAGrammarIntoOneItReadsBack) {
    const processResult out = runProgram(exprlabPath, {"--transform", "left-recursion", "--grammar",
                                                       samples + "/left-recursive.grammar"});
    EXPECT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\nE -> T E'\n"), std::string::npos) << out.out;
    const std::string file = grammarFile("transformed.grammar", out.out);
    const processResult before = runProgram(
        exprlabPath, {"--grammar", samples + "/left-recursive.grammar", "--descent", "a-b-c"});
    const processResult after = runProgram(exprlabPath, {"--grammar", file, "--descent", "a-b-c"});
    EXPECT_NE(before.out.find("derived descent: cannot run"), std::string::npos) << before.out;
    EXPECT_NE(after.out.find("derived descent: prints \"\\n0 "), std::string::npos) << after.out;

    const processResult json =
        runProgram(exprlabPath, {"--json", "--transform", "left-factor", "--grammar",
                                 samples + "/first-first.grammar"});
    const nlohmann::json t = nlohmann::json::parse(json.out)["transformed"];
    EXPECT_EQ(t["grammar"].get<std::string>().find("S -> identifier S'\n") != std::string::npos,
              true)
        << json.out;
    EXPECT_EQ(t["steps"][0]["step"], "factor");
    EXPECT_EQ(t["steps"][0]["nonterminal"], "S");

    const processResult same = runProgram(exprlabPath, {"--json", "--transform", "left-recursion"});
    EXPECT_EQ(nlohmann::json::parse(same.out)["transformed"]["steps"], nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::parse(same.out)["transformed"]["unchanged"],
              "no nonterminal is left-recursive");

    const processResult refused =
        runProgram(exprlabPath, {"--transform", "useless", "--grammar",
                                 grammarFile("none.grammar", "S -> S \"a\"")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("the start symbol S derives no text"), std::string::npos)
        << refused.err;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--transform", "inline"},
                                                 {"--transform", "useless", "a"},
                                                 {"--transform", "useless", "--tables"},
                                                 {"--transform", "useless", "--dot", "walk"}}) {
        const processResult r = runProgram(exprlabPath, args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// --json --why: the chains as other tests read them, right after the
// analysis; the text form's sentences under a Why heading.
TEST(exprlab, saysWhyInJsonAndInWords) {
    const std::vector<nlohmann::json> lines =
        jsonLines(runProgram(exprlabPath, {"--json", "--why"}).out);
    ASSERT_EQ(lines.size(), 3U);
    const nlohmann::json& why = lines[1]["why"];
    EXPECT_EQ(why["nullable"], nlohmann::json({{"Y", 4}, {"Z", 8}}));
    EXPECT_EQ(why["first"]["S"]["("], nlohmann::json::parse("[[1, 0], [5, 0], [9, 0]]"));
    EXPECT_EQ(why["follow"]["Y"][")"], nlohmann::json::parse("[[1, 1], [9, 1]]"));
    EXPECT_EQ(why["follow"]["S"]["end"], nlohmann::json::parse("[[0, 0]]"));
    const processResult text = runProgram(exprlabPath, {"--why"});
    EXPECT_NE(text.out.find("\nWhy\n"), std::string::npos);
    EXPECT_NE(text.out.find("    \")\" is in FOLLOW(Y): Y ends S -> X Y, so what follows S follows "
                            "Y; \")\" follows S in R -> \"(\" S \")\"\n"),
              std::string::npos);
}
