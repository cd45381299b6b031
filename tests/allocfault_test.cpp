// Allocation faults: this binary's operator new fails on the n-th call while
// armed. For n = 1, 2, ... a whole check (analyzer, parser, parse) runs until
// one completes: every failing n must end in std::bad_alloc reaching the
// caller with nothing leaked (the sanitizer build and valgrind check that),
// and the run that completes gives the normal result. The page's entry into
// the tracer, built here natively, must hand out a trace cut short by a
// fault as none at all, never as a whole one.
#include "testsupport/wholecheck.h"

#include "tablecheck/parser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// The page's entry into the tracer (web/traceapi.cpp).
extern "C" char* traceText(const char* text, int shown);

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

void operator delete(void* p) noexcept {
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

TEST(traceText, handsOutNoTraceThatAFaultCutShort) {
    const char* text = "x-(y+1)*2";
    const int shown = lexemes | walk | calls | verdict;
    const std::string whole = traced(text, shown);
    int cut = 0;
    for (long n = 0;; ++n) {
        allocsLeft = n;
        char* lines = traceText(text, shown);
        const bool faulted = allocsLeft.load() < 0;
        allocsLeft = -1;
        const std::string got = lines != nullptr ? lines : "(none)";
        std::free(lines);
        if (!faulted) {
            EXPECT_EQ(got, whole);
            break;
        }
        EXPECT_EQ(got, "(none)") << "allocation " << n;
        ++cut;
    }
    EXPECT_GT(cut, 20);
}

}  // namespace
