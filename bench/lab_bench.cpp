// The lab's whole analysis of a grammar, read from its text: every sample
// grammar, a grammar of 40 productions over ten levels whose LR(1)
// collection has some thousand states, and the shapes that cost the most
// at the lab's limits: a left-recursive ladder and an ambiguous chain of
// 64 nonterminals and 256 productions with hundreds of conflicts, two LL(1)
// grammars of 256 productions, and a tiny grammar with many conflicts. And
// what a run needs alone: the sets and the SLR(1) table. Each ends in a
// time bounded by the lab's limits; this says how long (bison's time on
// the same shapes is in docs/performance.md).
#include "grammar/analysis.h"
#include "grammar/builtin.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

// 64 levels of rules, each made from its level's name and the next's.
std::string levels(const std::function<std::string(const std::string&, const std::string&)>& rule,
                   const std::string& last, int count = 64) {
    std::string text;
    for (int level = 0; level < count; ++level)
        text += rule("E" + std::to_string(level),
                     level + 1 < count ? "E" + std::to_string(level + 1) : last) +
                "\n";
    return text;
}

std::string fortyProductions() {
    return levels(
               [](const std::string& self, const std::string& next) {
                   return self + " -> " + next + " \"+\" " + self + " | " + next + " \"-\" " +
                          self + " | \"(\" " + self + " \")\" | " + next;
               },
               "E9", 9) +
           "E9 -> identifier | number | \"(\" E0 \")\" | \"-\" E9\n";
}

std::string ladder() {
    return levels(
        [](const std::string& self, const std::string& next) {
            return self + " -> " + self + " \"+\" " + self + " | " + self + " \"-\" " + next +
                   " | " + next + " | \"(\" " + self + " \")\"";
        },
        "identifier");
}

std::string chain() {
    return levels(
        [](const std::string& self, const std::string& next) {
            return self + " -> " + self + " \"*\" " + self + " | " + self + " \"/\" " + next +
                   " | " + next + " \"+\" " + self + " | identifier";
        },
        "number");
}

std::string prefixed() {
    return levels(
        [](const std::string& self, const std::string& next) {
            return self + " -> \"(\" " + next + " \")\" | \"+\" " + next + " | \"-\" " + self +
                   " | number";
        },
        "identifier");
}

std::string suffixed() {
    return levels(
        [](const std::string& self, const std::string& next) {
            return self + " -> identifier " + next + " | \"(\" " + self + " \")\" " + next +
                   " | \"*\" " + next + " | empty";
        },
        "number");
}

const char* const tiny = "S -> S S | A | B\nA -> S \"+\" S | identifier | S \"*\" S\n"
                         "B -> S \"-\" S | number | \"(\" S \")\" | S \"/\" S\n";

// The state is the library's to hand on: a callback's parameter.
// cppcheck-suppress constParameterCallback
void analyseText(benchmark::State& state, const std::string& text, grammar::depth made) {
    for (auto _ : state) {
        const grammar::analysed a = grammar::analyse(grammar::read(text).read, made);
        benchmark::DoNotOptimize(a.done);
    }
}

void registerAll() {
    for (const grammar::sample& s : grammar::samples)
        benchmark::RegisterBenchmark(("analyse/" + std::string(s.name)).c_str(), analyseText,
                                     std::string(s.text), grammar::depth::everything)
            ->Unit(benchmark::kMicrosecond);
    const std::pair<const char*, std::string> shapes[] = {{"forty-productions", fortyProductions()},
                                                          {"ladder", ladder()},
                                                          {"chain", chain()},
                                                          {"ll1-prefixed", prefixed()},
                                                          {"ll1-suffixed", suffixed()},
                                                          {"tiny", tiny}};
    for (const auto& [name, text] : shapes) {
        benchmark::RegisterBenchmark(("analyse/" + std::string(name)).c_str(), analyseText, text,
                                     grammar::depth::everything)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("forRuns/" + std::string(name)).c_str(), analyseText, text,
                                     grammar::depth::runs)
            ->Unit(benchmark::kMillisecond);
    }
}

const int registered = (registerAll(), 0);

}  // namespace

BENCHMARK_MAIN();
