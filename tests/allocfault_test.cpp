// Allocation faults: this binary's operator new fails on the n-th call while
// armed. For n = 1, 2, ... a whole check (analyzer, parser, parse) runs until
// one completes: every failing n must end in std::bad_alloc reaching the
// caller with nothing leaked (the sanitizer build and valgrind check that),
// and the run that completes gives the normal result. The page's entry into
// the tracer, built here natively, must hand out a trace cut short by a
// fault as none at all, never as a whole one.
#include "testsupport/wholecheck.h"

#include "tablecheck/parser.h"

#include "grammar/samples.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The page's entries into the tracer (web/traceapi.cpp) and the lab
// (web/labapi.cpp).
extern "C" char* traceText(const char* text, int shown);
struct labOpened;
extern "C" labOpened* labOpen(const char* text, int length);
extern "C" void labClose(labOpened* opened);
extern "C" char* labAnswer(labOpened* opened);
extern "C" char* labRows(const labOpened* opened, int table, int from, int count);
extern "C" char* labTrace(const char* grammarText, int length, const char* text, int shown,
                          int table);
extern "C" char* labFork(const char* grammarText, int length, const char* text, int shown,
                         int table, int meeting, int action);

namespace {

// Calls left before the failing one; negative while disarmed. Test-only state.
std::atomic<long> allocsLeft{-1};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

void* operator new(std::size_t size) {
    if (allocsLeft.load() >= 0 && allocsLeft.fetch_sub(1) == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The nothrow form fails with the others, and comes from the same heap, so
// that what a library's temporary buffer gets this way is freed by the
// delete above.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}

namespace {

struct faultRun {
    int failures = 0;  // allocations that failed, one run each
    int result = 0;    // what the completing run answered
};

faultRun failEachAllocationInTurn(const std::function<int()>& check) {
    faultRun run;
    for (long n = 0;; ++n) {
        allocsLeft = n;
        try {
            const int result = check();
            allocsLeft = -1;
            run.result = result;
            return run;
        } catch (const std::bad_alloc&) {
            allocsLeft = -1;
            ++run.failures;
        }
    }
}

struct faultCase {
    const char* meaning;
    std::string text;
    int tableResult;
    int callResult;
};

const faultCase faultCases[] = {
    {"every kind of lexeme", "x-(y+1)*2", 0, 0},
    {"lexemes too long for a short string", "abcdefghijklmnopqrstuvwxyz+1234567890123456789", 0, 0},
    {"nesting deep enough for the thread and a growing stack",
     std::string(300, '(') + "a" + std::string(300, ')'), 0, 0},
    {"a failing check", "((a)", tablecheck::wrongTerminal, 1},
};

TEST(allocationFaults, endInBadAllocUntilTheCheckCompletes) {
    for (const faultCase& c : faultCases) {
        SCOPED_TRACE(c.meaning);
        const faultRun table =
            failEachAllocationInTurn([&] { return testing_support::tableCheck(c.text).result; });
        EXPECT_GT(table.failures, 20);
        EXPECT_EQ(table.result, c.tableResult);
        const faultRun calls =
            failEachAllocationInTurn([&] { return testing_support::callCheck(c.text).result; });
        EXPECT_GT(calls.failures, 20);
        EXPECT_EQ(calls.result, c.callResult);
    }
}

// traceText's bits: the sections shown, then how the descent runs.
enum : int { lexemes = 1, walk = 2, calls = 4, verdict = 8, unwatched = 16, skipped = 32 };

std::string traced(const char* text, int shown) {
    const std::unique_ptr<char, decltype(&std::free)> lines(traceText(text, shown), &std::free);
    return lines ? lines.get() : "(none)";
}

// The kinds of the events of a trace, and the events by kind, parsed.
std::map<std::string, std::vector<nlohmann::json>> byKind(const std::string& lines) {
    std::map<std::string, std::vector<nlohmann::json>> kinds;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        kinds[e.begin().key()].push_back(e.begin().value());
    }
    return kinds;
}

TEST(traceText, showsWhatItsBitsAsk) {
    auto all = byKind(traced("a)", lexemes | walk | calls | verdict));
    EXPECT_TRUE(all.contains("move") && all.contains("step") && all.contains("enter"));
    ASSERT_EQ(all["verdict"].size(), 1U);
    EXPECT_EQ(all["verdict"][0]["reason"], "unopened-paren");
    auto figures = byKind(traced("a)", calls | unwatched));
    EXPECT_FALSE(figures.contains("enter") || figures.contains("verdict"));
    EXPECT_EQ(figures["summary"][0]["callcheck"]["output"], "\n1 2 15");
    auto skippedRun = byKind(traced("a)", verdict | skipped));
    EXPECT_TRUE(skippedRun["summary"][0]["callcheck"].is_null());
}

// What one call answers, faulting at allocation n; faulted says whether
// it got that far.
std::string answered(const std::function<char*()>& call, long n, bool& faulted) {
    allocsLeft = n;
    char* lines = call();
    faulted = allocsLeft.load() < 0;
    allocsLeft = -1;
    std::string got = lines != nullptr ? lines : "(none)";
    std::free(lines);
    return got;
}

// Every fault before the call completes hands out nothing, or the whole
// answer where the library took the fault in its stride (a sort that goes
// on without its buffer); the run that completes, the whole answer.
void cutShortIsNone(const std::function<char*()>& call) {
    bool faulted = false;
    const std::string whole = answered(call, -1, faulted);
    int cut = 0;
    for (long n = 0;; ++n) {
        const std::string got = answered(call, n, faulted);
        if (!faulted) {
            EXPECT_EQ(got, whole);
            break;
        }
        EXPECT_TRUE(got == "(none)" || got == whole)
            << "allocation " << n << ": " << got.substr(0, 80);
        cut += got == "(none)" ? 1 : 0;
    }
    EXPECT_GT(cut, 20);
}

TEST(traceText, handsOutNoTraceThatAFaultCutShort) {
    cutShortIsNone([] { return traceText("x-(y+1)*2", lexemes | walk | calls | verdict); });
}

using openedGrammar = std::unique_ptr<labOpened, decltype(&labClose)>;

openedGrammar opened(std::string_view grammar) {
    return {labOpen(grammar.data(), static_cast<int>(grammar.size())), &labClose};
}

std::string answerOf(char* lines) {
    const std::unique_ptr<char, decltype(&std::free)> held(lines, &std::free);
    return held ? held.get() : "(none)";
}

std::string analysed(std::string_view grammar) {
    const openedGrammar g = opened(grammar);
    return g ? answerOf(labAnswer(g.get())) : "(none)";
}

// What the page is answered of a grammar opened: the analysis, or nothing
// where the memory for it, or for the answer, could not be had.
char* openedAndAnswered(std::string_view grammar) {
    const openedGrammar g = opened(grammar);
    return g ? labAnswer(g.get()) : nullptr;
}

// The analysis, its tables, why each fact holds and the graphs to draw; or
// the error alone, at its place, a NUL in the grammar too.
TEST(labAnswer, answersTheAnalysisOrTheError) {
    const std::string_view ambiguous = grammar::samples[2].text;
    auto kinds = byKind(analysed(ambiguous));
    ASSERT_EQ(kinds.size(), 5U);
    EXPECT_EQ(kinds["why"][0]["nullable"], nlohmann::json::object());
    EXPECT_EQ(kinds["reasons"][0]["follow"]["E"]["+"].get<std::string>().rfind(
                  "\"+\" is in FOLLOW(E): ", 0),
              0U);
    EXPECT_EQ(kinds["analysis"][0]["slr1"]["conflicts"].size(), 4U);
    EXPECT_TRUE(kinds["dot"][0]["shift"].get<std::string>().starts_with("// The grammar's LR(0)"));
    const std::string withNul("S -> identifier\0 \"+\"\n", 20);
    auto error = byKind(analysed(withNul))["error"];
    ASSERT_EQ(error.size(), 1U);
    EXPECT_EQ(error[0]["line"], 1);
    EXPECT_EQ(error[0]["column"], 16);
    auto refused = byKind(analysed(std::string(70000, '#')))["error"];
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_TRUE(refused[0]["line"].is_null());
}

// The rows a page asks for of a table too large to send whole, a part at a
// time, are the rows of the whole table, each SLR(1) part with the reasons
// of its cells and each other with the SLR(1) cells of the same items.
TEST(labRows, answerTheWholeTablesAPartAtATime) {
    const std::string_view g = grammar::samples[2].text;
    const openedGrammar open = opened(g);
    auto whole = byKind(answerOf(labAnswer(open.get())));
    const nlohmann::json& tables = whole["tables"][0];
    const nlohmann::json& reasons = whole["reasons"][0];
    // Each table by the number the page gives it.
    const std::pair<int, nlohmann::json> rows[] = {
        {0, tables}, {1, tables["lalr1"]}, {2, tables["lr1"]}};
    for (const auto& [number, table] : rows) {
        nlohmann::json states = nlohmann::json::array();
        nlohmann::json actions = nlohmann::json::array();
        nlohmann::json gotos = nlohmann::json::array();
        nlohmann::json actionWhys = nlohmann::json::object();
        const int part = 4;
        for (int from = 0; from < static_cast<int>(table["states"].size()); from += part) {
            auto got = byKind(answerOf(labRows(open.get(), number, from, part)));
            const nlohmann::json& r = got["rows"][0];
            EXPECT_EQ(r["from"], from);
            for (const char* key : {"states", "action", "goto"})
                for (const nlohmann::json& x : r[key])
                    (key[0] == 's' ? states : key[0] == 'a' ? actions : gotos).push_back(x);
            EXPECT_EQ(got.contains("reasons"), number == 0) << number;
            if (number == 0)
                actionWhys.update(got["reasons"][0]["action"]);
            else
                for (const nlohmann::json& x : r["slr1"]["action"])
                    EXPECT_TRUE(std::find(tables["action"].begin(), tables["action"].end(), x) !=
                                tables["action"].end());
        }
        EXPECT_EQ(states, table["states"]) << number;
        EXPECT_EQ(actions, table["action"]) << number;
        EXPECT_EQ(gotos, table["goto"]) << number;
        if (number == 0) {
            EXPECT_EQ(actionWhys, reasons["action"]);
        }
    }
}

// A grammar small enough that failing each allocation in turn stays quick,
// with a conflict of each kind to find an example for.
TEST(labAnswer, handsOutNoAnalysisThatAFaultCutShort) {
    const std::string_view g = "S -> identifier \"+\" S | identifier\n";
    cutShortIsNone([&] { return openedAndAnswered(g); });
    cutShortIsNone([&] {
        return labTrace(g.data(), static_cast<int>(g.size()), "a+b", lexemes | walk | calls, 1);
    });
    cutShortIsNone([&] {
        return labFork(g.data(), static_cast<int>(g.size()), "a+b", lexemes | walk | calls, 2, 0,
                       1);
    });
}

}  // namespace
