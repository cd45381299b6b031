// The lab's whole analysis of a grammar, read from its text: every sample
// grammar, and a grammar of 40 productions over ten levels, each level a
// sum of the next with the operators and parentheses at every level, whose
// LR(1) collection has some thousand states. Each ends in a time bounded by
// the lab's limits; this says how long.
#include "grammar/analysis.h"
#include "grammar/builtin.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string fortyProductions() {
    std::string text;
    for (int level = 0; level < 9; ++level) {
        const std::string self = "E" + std::to_string(level);
        const std::string next = "E" + std::to_string(level + 1);
        text.append(self).append(" -> ").append(next).append(" \"+\" ").append(self);
        text.append(" | ").append(next).append(" \"-\" ").append(self);
        text.append(" | \"(\" ").append(self).append(" \")\" | ").append(next).append("\n");
    }
    text += "E9 -> identifier | number | \"(\" E0 \")\" | \"-\" E9\n";
    return text;
}

// The state is the library's to hand on: a callback's parameter.
// cppcheck-suppress constParameterCallback
void analyseText(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const grammar::analysed a = grammar::analyse(grammar::read(text).read);
        benchmark::DoNotOptimize(a.done);
    }
}

void registerAll() {
    for (const grammar::sample& s : grammar::samples)
        benchmark::RegisterBenchmark(("analyse/" + std::string(s.name)).c_str(), analyseText,
                                     std::string(s.text))
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("analyse/forty-productions", analyseText, fortyProductions())
        ->Unit(benchmark::kMillisecond);
}

const int registered = (registerAll(), 0);

}  // namespace

BENCHMARK_MAIN();
