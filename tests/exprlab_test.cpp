// exprlab as a process: a grammar with an error is refused in one line that
// names its place, with status 2 and nothing on standard output; the JSON
// analysis and runs are those the lab's code gives; and the derived runs on
// the built-in grammar print what the programs print.
#include "tests/programcheck.h"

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
        {"S -> identifier \"^\"", ":1:17: \"^\" is no terminal"},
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
    EXPECT_EQ(cell["actions"].size(), 2U);
    EXPECT_TRUE(cell["example"].is_string());
    EXPECT_TRUE(a["lr1"]["states"].is_number());
    // The tables behind the verdicts: the conflicts are the cells that hold
    // more than one entry.
    const nlohmann::json& t = lines[1]["tables"];
    EXPECT_EQ(t["productions"].size(), 5U);
    EXPECT_EQ(t["productions"][1]["text"], "E -> E + E");
    EXPECT_EQ(t["states"].size(), a["lr0"]["states"].get<std::size_t>());
    EXPECT_EQ(t["states"][0]["items"][0], "E' -> . E");
    const auto crowded = [](const nlohmann::json& cells, const char* key) {
        return std::count_if(cells.begin(), cells.end(),
                             [&](const nlohmann::json& c) { return c[key].size() > 1; });
    };
    EXPECT_EQ(crowded(t["action"], "actions"), 4);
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

TEST(exprlab, drawsTheDerivedGraphAndTheAutomaton) {
    for (const char* which : {"walk", "shift"}) {
        const processResult r = runProgram(exprlabPath, {"--dot", which});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("// ", 0), 0U);
        EXPECT_NE(r.out.find(std::string("digraph ") + (which[0] == 'w' ? "syntax" : "shift")),
                  std::string::npos);
    }
}

TEST(exprlab, answersHelpVersionAndABadCommandLine) {
    EXPECT_EQ(runProgram(exprlabPath, {"--help"}).out.rfind("usage: exprlab", 0), 0U);
    expectRun(exprlabPath, {"--version"}, "exprlab " EXPRCHECK_VERSION "\n", 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"a", "b"}, {"--dot", "tree"}, {"--grammar"}}) {
        const processResult r = runProgram(exprlabPath, args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

}  // namespace
