// The lexer alone, the table walk, the recursive descent and the shift-reduce
// parse, each over every text shape at 64 B, 1 KiB, 16 KiB and the longest
// argument, 131071 B. Each iteration is one whole check as a program runs
// it: reader, analyzer, parser, parse. Reports bytes/s and lexemes/s.
#include "bench/shapes.h"

#include "testsupport/wholecheck.h"

#include "lexer/lexanalyzer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

int lexAll(const std::string& text) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    while (analyzer.getLexem().code != 0) {
    }
    return 0;
}

int tableCheck(const std::string& text) {
    return testing_support::tableCheck(text).result;
}

int callCheck(const std::string& text) {
    return testing_support::callCheck(text).result;
}

int shiftCheck(const std::string& text) {
    return testing_support::shiftCheck(text).result;
}

template <int (*check)(const std::string&)>
void run(benchmark::State& state, const std::string& shape) {
    const std::string text = bench::makeShape(shape, static_cast<std::size_t>(state.range(0)));
    const int lexemesBefore = lexer::lCnt;
    for (auto _ : state)
        benchmark::DoNotOptimize(check(text));
    const auto lexemes = static_cast<double>(lexer::lCnt - lexemesBefore);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["lexemes"] = benchmark::Counter(lexemes, benchmark::Counter::kIsRate);
}

void registerAll() {
    for (const std::string& shape : bench::shapeNames()) {
        // Wall time: callcheck checks long texts on a thread of its own, whose
        // work the calling thread's CPU time would not show.
        const auto sizes = [](benchmark::internal::Benchmark* b) {
            b->Arg(64)->Arg(1024)->Arg(16384)->Arg(131071)->UseRealTime();
        };
        benchmark::RegisterBenchmark(("lexer/" + shape).c_str(), run<lexAll>, shape)->Apply(sizes);
        benchmark::RegisterBenchmark(("tablecheck/" + shape).c_str(), run<tableCheck>, shape)
            ->Apply(sizes);
        benchmark::RegisterBenchmark(("callcheck/" + shape).c_str(), run<callCheck>, shape)
            ->Apply(sizes);
        benchmark::RegisterBenchmark(("shiftcheck/" + shape).c_str(), run<shiftCheck>, shape)
            ->Apply(sizes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
