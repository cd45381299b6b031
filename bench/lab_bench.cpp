// The lab's whole analysis of a grammar, read from its text: every sample
// grammar, a grammar of 40 productions over ten levels whose LR(1)
// collection has some thousand states, and the shapes that cost the most
// at the lab's limits: a left-recursive ladder and an ambiguous chain of
// 64 nonterminals and 256 productions with hundreds of conflicts, two LL(1)
// grammars of 256 productions, and a tiny grammar with many conflicts. And
// what a run needs alone: the sets and the SLR(1) table. Each ends in a
// time bounded by the lab's limits; this says how long. Beside them, in
// the same run, whole processes on the same shapes: exprlab --tables and
// GNU bison building its LALR(1) parser, where the build found bison.
// And a text through the derived techniques and, beside them, through the
// general parsers (Earley's chart with its trees and derivations, the
// normal form and CYK's table), on the same grammar and text.
#include "exprlab/derive.h"
#include "exprlab/general.h"
#include "exprlab/runs.h"

#include "exprtrace/output.h"

#include "grammar/analysis.h"
#include "grammar/explain/counterexample.h"
#include "grammar/notation/builtin.h"
#include "grammar/samples.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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
// Everything made is explained too, as the lab explains what it shows.
void analyseText(benchmark::State& state, const std::string& text, grammar::depth made) {
    for (auto _ : state) {
        const grammar::analysed a = grammar::analyse(grammar::read(text).read, made);
        if (a.done && made == grammar::depth::everything)
            benchmark::DoNotOptimize(grammar::explainConflicts(*a.done));
        benchmark::DoNotOptimize(a.done);
    }
}

// The grammar as bison reads it: each terminal a token of its own, each
// nonterminal named by its number, the empty alternative %empty.
std::string bisonText(const std::string& text) {
    const grammar::grammar g = grammar::read(text).read;
    const auto name = [&](grammar::symbol s) {
        return (g.isTerminal(s) ? "t" : "n") + std::to_string(s);
    };
    std::string out = "%token";
    for (grammar::symbol t = 1; t < g.terminalCount(); ++t)
        out += " " + name(t);
    out += "\n%start " + name(g.start()) + "\n%%\n";
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        out += name(g.productions[p].lhs) + ":";
        for (const grammar::symbol s : g.productions[p].rhs)
            out += " " + name(s);
        out += g.productions[p].rhs.empty() ? " %empty;\n" : ";\n";
    }
    return out;
}

// A text through the techniques the lab derives, watched and written as
// exprlab writes them, to nowhere; or through the general parsers alone.
void runTechniques(benchmark::State& state, const std::string& grammarText,
                   const std::string& text) {
    const grammar::analysed a =
        grammar::analyse(grammar::read(grammarText).read, grammar::depth::runs);
    const exprtrace::vocabulary words = exprlab::labVocabulary(*a.done, grammar::lrClass::slr1);
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    exprtrace::output out(nowhere);
    const exprtrace::options shown =
        exprtrace::options::of({exprtrace::section::walk, exprtrace::section::descent,
                                exprtrace::section::ll1, exprtrace::section::shift},
                               true);
    for (auto _ : state)
        benchmark::DoNotOptimize(exprlab::runText(*a.done, words, text, shown, out));
    (void)std::fclose(nowhere);
}

// cppcheck-suppress constParameterCallback
void runGeneral(benchmark::State& state, const std::string& grammarText, const std::string& text) {
    const grammar::analysed a =
        grammar::analyse(grammar::read(grammarText).read, grammar::depth::runs);
    for (auto _ : state)
        benchmark::DoNotOptimize(exprlab::generalRun(*a.done, text));
}

// A whole process, its output and errors discarded; real time counts.
void runProcess(benchmark::State& state, const std::vector<std::string>& command) {
    // posix_spawn's own signature takes them as char*, and writes none.
    std::vector<char*> argv(command.size() + 1, nullptr);
    std::transform(command.begin(), command.end(), argv.begin(),
                   [](const std::string& a) { return const_cast<char*>(a.c_str()); });
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("could not run " + command[0]).c_str());
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

// Where the processes read the shapes and bison writes its parsers, gone
// when the benchmarks are.
struct scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lab_bench." + std::to_string(getpid()));
    scratch() { std::filesystem::create_directories(dir); }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    ~scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Each shape written where the processes read it, exprlab's and bison's.
void registerProcesses(const std::string& name, const std::string& text) {
    static const scratch files;
    const std::filesystem::path& dir = files.dir;
    const std::string grammarFile = (dir / (name + ".grammar")).string();
    std::ofstream(grammarFile) << text;
    benchmark::RegisterBenchmark(
        ("process/exprlab --tables/" + name).c_str(), runProcess,
        std::vector<std::string>{EXPRLAB_PATH, "--tables", "--grammar", grammarFile})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#ifdef BISON_PATH
    const std::string bisonFile = (dir / (name + ".y")).string();
    std::ofstream(bisonFile) << bisonText(text);
    benchmark::RegisterBenchmark(
        ("process/bison/" + name).c_str(), runProcess,
        std::vector<std::string>{BISON_PATH, "-o", (dir / (name + ".c")).string(), bisonFile})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#endif
}

// The page's longest text on the programs' grammar; an ambiguous sum of
// sixteen operands, whose trees are counted by the thousand; the dangling
// else nested ten deep.
void registerRuns() {
    std::string sum = "a";
    for (int k = 1; k < 16; ++k)
        sum += (k % 2 != 0 ? "+" : "*") + std::string(1, static_cast<char>('a' + k));
    std::string nested;
    for (int k = 0; k < 10; ++k)
        nested += "if a then ";
    nested += "x:=1 else y:=2";
    std::string longest;
    while (longest.size() + 8 < 2048)
        longest += (longest.empty() ? "" : "+") + std::string("(a*b-c)");
    const auto sample = [](std::string_view name) {
        return std::string(std::find_if(grammar::samples.begin(), grammar::samples.end(),
                                        [&](const grammar::sample& s) { return s.name == name; })
                               ->text);
    };
    const std::tuple<const char*, std::string, std::string> runs[] = {
        {"builtin-2047-bytes", std::string(grammar::builtinText), longest},
        {"ambiguous-16-operands", sample("ambiguous"), sum},
        {"dangling-else-10-deep", sample("dangling-else"), nested},
    };
    for (const auto& [name, g, text] : runs) {
        benchmark::RegisterBenchmark(("run/techniques/" + std::string(name)).c_str(), runTechniques,
                                     g, text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("run/general/" + std::string(name)).c_str(), runGeneral, g,
                                     text)
            ->Unit(benchmark::kMillisecond);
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
    for (const auto& [name, text] : shapes)
        registerProcesses(name, text);
    registerRuns();
}

const int registered = (registerAll(), 0);

}  // namespace

BENCHMARK_MAIN();
