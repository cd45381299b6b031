// exprtrace as a process: its summary line is exactly what both programs
// print, its traces are those recorded for a few short texts, and it ends
// as a program should on a bad command line, a full disk, a reader that has
// gone away and the longest argument.
#include "tests/programcheck.h"
#include "testsupport/checkcases.h"

#include "exprtrace/output.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace testing_support;

std::string lastLine(const std::string& out) {
    const std::size_t end = !out.empty() && out.back() == '\n' ? out.size() - 1 : out.size();
    const std::size_t start = out.rfind('\n', end - 1);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

// The JSON texts are the bytes as Latin-1 code points; every output here is
// plain ASCII, so each stands for itself.
TEST(exprtrace, summarisesExactlyWhatBothProgramsPrint) {
    for (const checkCase& c : checkCases()) {
        SCOPED_TRACE(c.meaning);
        const processResult table = runProgram(tablecheckPath, {c.text});
        const processResult calls = runProgram(callcheckPath, {c.text});
        const processResult shifts = runProgram(shiftcheckPath, {c.text});
        const processResult trace = runProgram(exprtracePath, {"--json", "--", c.text});
        ASSERT_EQ(trace.status, 0) << trace.err;
        const nlohmann::json summary = nlohmann::json::parse(lastLine(trace.out))["summary"];
        EXPECT_EQ(summary["text_bytes"], c.text.size());
        EXPECT_EQ(summary["tablecheck"]["output"], table.out);
        EXPECT_EQ(summary["tablecheck"]["steps"], c.steps);
        EXPECT_EQ(summary["callcheck"], (nlohmann::json{{"output", calls.out},
                                                        {"result", c.callResult},
                                                        {"lexemes", c.lexemes},
                                                        {"cCnt", c.cCnt}}));
        EXPECT_EQ(summary["shiftcheck"],
                  (nlohmann::json{{"output", shifts.out}, {"moves", c.moves}}));
        EXPECT_EQ(summary["stop"].is_null(), c.tableResult == 0) << summary;
    }
}

struct goldenCase {
    const char* file;
    std::string text;
};

// To record them again after a deliberate change of the form:
//   build/release/bin/exprtrace -- TEXT > tests/golden/FILE
TEST(exprtrace, writesTheRecordedTraces) {
    const goldenCase cases[] = {{"well-formed.txt", "x-(y+1)*2"},
                                {"left-over.txt", "a)"},
                                {"unclosed.txt", "(a"},
                                {"two-operands.txt", "a b"},
                                {"lexical-error.txt", "a#"}};
    for (const goldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(GOLDEN_DIR) + "/" + c.file, std::ios::binary);
        const std::string golden{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(golden.empty());
        expectRun(exprtracePath, {"--", c.text}, golden, 0);
    }
}

TEST(exprtrace, refusesABadCommandLineInOneLineOrWithUsage) {
    const processResult none = runProgram(exprtracePath, {});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err.rfind("usage: exprtrace", 0), 0U);
    const struct {
        std::vector<std::string> args;
        std::string says;  // a part of the one line on standard error
    } refused[] = {
        {{"--bogus", "a"}, "unknown option --bogus"},
        {{"a", "b"}, "more than one TEXT"},
        {{"-a"}, "a TEXT that begins with - follows --, as in: exprtrace -- '-a'"},
        // Control characters reach the terminal spelt out, never as themselves.
        {{"-\x1b]0;title\a\r"}, "unknown option -\\x1b]0;title\\x07\\r;"},
    };
    for (const auto& r : refused) {
        const processResult got = runProgram(exprtracePath, r.args);
        EXPECT_EQ(got.status, 2) << r.args[0];
        EXPECT_EQ(got.out, "");
        EXPECT_NE(got.err.find(r.says), std::string::npos) << got.err;
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line: " << got.err;
    }
}

TEST(exprtrace, answersHelpAndVersion) {
    for (const char* help : {"-h", "--help"}) {
        const processResult r = runProgram(exprtracePath, {help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage: exprtrace", 0), 0U) << help;
    }
    expectRun(exprtracePath, {"--version"}, "exprtrace " EXPRCHECK_VERSION "\n", 0);
}

// The reader may go while the trace streams, or before the little that a
// short one writes at its end. A full disk or a file at its size limit is
// an error all the same.
TEST(exprtrace, endsQuietlyWhenTheReaderGoesAndSaysSoWhenTheDiskIsFull) {
    const std::string deep = repeat("(", 65535) + "a" + repeat(")", 65535);
    const struct {
        std::vector<std::string> args;
        processOptions reader;
    } gone[] = {
        {{deep}, {.readAtMost = 100}},
        {{"--verdict", "a"}, {.readerGone = true}},
        {{"--help"}, {.readerGone = true}},
    };
    for (const auto& g : gone) {
        const processResult r = runProgram(exprtracePath, g.args, g.reader);
        EXPECT_EQ(r.status, 0) << g.args[0].substr(0, 10);
        EXPECT_EQ(r.err, "") << g.args[0].substr(0, 10);
    }
    const std::string file = testing::TempDir() + "exprtrace-output.txt";
    for (const processOptions& where :
         {processOptions{.stdoutFile = "/dev/full"},
          processOptions{.stdoutFile = file.c_str(), .fileSizeLimit = 5}}) {
        if (countsWrittenAtExit && where.fileSizeLimit >= 0)
            continue;  // the counts it writes as it ends meet the limit too
        const processResult full = runProgram(exprtracePath, {"a+b"}, where);
        EXPECT_EQ(full.status, 1);
        EXPECT_TRUE(full.err.find("No space left on device") != std::string::npos ||
                    full.err.find("File too large") != std::string::npos)
            << full.err;
        EXPECT_EQ(full.err.find('\n'), full.err.size() - 1) << "one line";
    }
}

// The deepest argument's trace is millions of lines; it streams through a
// small address space, so memory does not grow with it.
TEST(exprtrace, streamsTheLongestArgumentInBoundedMemory) {
    if (!childLimitsApply())
        GTEST_SKIP() << "no child can run under an address-space limit here (sanitizers, valgrind)";
    const std::string deep = repeat("(", 65535) + "a" + repeat(")", 65535);
    const processResult r =
        runProgram(exprtracePath, {"--json", deep},
                   {.addressLimit = 64L << 20, .noEnvironment = true, .stdoutFile = "/dev/null"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
