// The techniques the lab derives from a grammar, against the programs and
// against each other. On the built-in grammar the derived descent prints
// what callcheck prints and the derived shift-reduce parse what shiftcheck
// prints, on every row of the shared table and on random texts; the
// derived walk gives tablecheck's verdict. On every sample grammar the walk
// and the descent decide alike, at the same lexeme.
#include "exprlab/derive.h"
#include "exprlab/labdescent.h"
#include "exprlab/labll1.h"
#include "exprlab/labshift.h"
#include "exprlab/labwalk.h"
#include "exprlab/loops.h"

#include "testsupport/checkcases.h"
#include "testsupport/texts.h"
#include "testsupport/wholecheck.h"

#include "callcheck/printout.h"
#include "shiftcheck/printout.h"
#include "tablecheck/printout.h"

#include "grammar/analysis.h"
#include "grammar/notation/builtin.h"
#include "grammar/notation/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

std::string sampleText(std::string_view name) {
    const auto* found = std::find_if(grammar::samples.begin(), grammar::samples.end(),
                                     [&](const grammar::sample& s) { return s.name == name; });
    EXPECT_NE(found, grammar::samples.end()) << "no sample " << name;
    return found != grammar::samples.end() ? std::string(found->text) : std::string();
}

grammar::analysis analysed(std::string_view text) {
    const grammar::readResult r = grammar::read(text);
    EXPECT_TRUE(r.ok());
    grammar::analysed a = grammar::analyse(r.read);
    EXPECT_TRUE(a.done);
    return std::move(*a.done);
}

// A watcher that keeps the lexeme at hand where its technique decides.
struct stopWatch : lexer::silent {
    int* handed;
    int* stop;
    void lexeme(const lexer::lexem& /*l*/) const { ++*handed; }
    void step(const tablecheck::walkStep& /*s*/) const {}
    void decides(const tablecheck::walkStep& /*s*/, int /*r*/) const { *stop = *handed; }
    void enter(std::uint32_t /*procedure*/) const {}
    void tested(const callcheck::descentTest& /*t*/) const {}
    void took(std::int32_t /*term*/) const {}
    void left(std::uint32_t /*procedure*/, bool /*recognised*/) const {}
    void decides(const callcheck::descentTest& /*t*/) const { *stop = *handed; }
    void stepped(const grammar::ll1Step& /*s*/) const {}
    void decides(const grammar::ll1Step& /*s*/) const { *stop = *handed; }
};

struct verdict {
    int result;
    int stop;
    std::string printed;
};

verdict descent(const grammar::analysis& a, const std::string& text) {
    int handed = 0;
    int stop = 0;
    const auto [result, lexemes] =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::descentParser<stopWatch> p(a.rules, a.derivedLexer, a.selections,
                                                stopWatch{{}, &handed, &stop},
                                                grammar::runStepsFor(text.size()));
            return p.parse(&l);
        });
    return {result, stop, callcheck::printed(result, lexemes, callcheck::cCnt)};
}

verdict walk(const grammar::analysis& a, const tablecheck::graphData& g, const std::string& text) {
    int handed = 0;
    int stop = 0;
    const int result =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::walkParser<stopWatch> p(g, a.derivedLexer, stopWatch{{}, &handed, &stop},
                                             grammar::runStepsFor(text.size()));
            return p.parse(&l);
        }).first;
    return {result, stop, ""};
}

verdict ll1(const grammar::analysis& a, const std::string& text) {
    int handed = 0;
    int stop = 0;
    std::int32_t steps = 0;
    const int result =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::ll1Parser<stopWatch> p(a.rules, a.derivedLexer, a.selections,
                                            stopWatch{{}, &handed, &stop},
                                            grammar::runStepsFor(text.size()));
            const int r = p.parse(&l);
            steps = p.steps();
            return r;
        }).first;
    return {result, stop, tablecheck::printed(result, steps)};
}

std::string shift(const grammar::analysis& a, const std::string& text) {
    std::int32_t moves = 0;
    const int result =
        lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
            exprlab::shiftParser<shiftcheck::silentShift> p(a.rules, a.derivedLexer, a.slr.cells,
                                                            {}, grammar::runStepsFor(text.size()));
            const int r = p.parse(&l);
            moves = p.moves();
            return r;
        }).first;
    return shiftcheck::printed(result, moves);
}

std::vector<std::string> texts() {
    std::vector<std::string> out(checkCases().size());
    std::transform(checkCases().begin(), checkCases().end(), out.begin(),
                   [](const checkCase& c) { return c.text; });
    // The same texts on every run, so that a failure can be seen again.
    std::mt19937 random(2026);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const char pieces[][3] = {"a", "7", "+", "-", "*", "/", "(", ")", " ", "bc", "#"};
    for (int n = 0; n < 400; ++n) {
        std::string text;
        for (int k = std::uniform_int_distribution<>(0, 12)(random); k > 0; --k)
            text += pieces[std::uniform_int_distribution<>(0, 10)(random)];
        out.push_back(text);
    }
    return out;
}

TEST(derivedRuns, printWhatTheProgramsPrintOnTheBuiltInGrammar) {
    const grammar::analysis a = analysed(grammar::builtinText);
    const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text);
        const checkResult calls = callCheck(text);
        const verdict byDescent = descent(a, text);
        EXPECT_EQ(byDescent.printed, callOutput(calls.result, calls.lexemes, calls.count));
        const checkResult shifts = shiftCheck(text);
        EXPECT_EQ(shift(a, text), shiftOutput(shifts.result, shifts.count));
        EXPECT_EQ(walk(a, g, text).result == 0, tableCheck(text).result == 0);
    }
}

// The table-driven LL(1) parse decides as callcheck does, at the same
// lexeme, on every row of the shared table and on random texts; and as the
// derived descent on every grammar the descent runs on.
TEST(derivedRuns, parseByTheLl1TableAsTheDescentDecides) {
    const grammar::analysis builtIn = analysed(grammar::builtinText);
    for (const std::string& text : texts()) {
        SCOPED_TRACE(text);
        const checkResult calls = callCheck(text);
        const verdict byTable = ll1(builtIn, text);
        EXPECT_EQ(byTable.result == 0, calls.result == 0);
        EXPECT_EQ(byTable.stop, calls.lexemes);
    }
    for (const grammar::sample& s : grammar::samples) {
        const grammar::analysis a = analysed(s.text);
        if (a.props.leftCycle)
            continue;
        for (const std::string& text : texts()) {
            SCOPED_TRACE(std::string(s.name) + ": " + text);
            const verdict byDescent = descent(a, text);
            const verdict byTable = ll1(a, text);
            EXPECT_EQ(byTable.result == 0, byDescent.result == 0);
            EXPECT_EQ(byTable.stop, byDescent.stop);
        }
    }
}

// A sample opened brings a text of its own language, which the page puts
// in the text field: never one the grammar refuses.
TEST(derivedRuns, acceptEverySamplesOwnExample) {
    for (const grammar::sample& s : grammar::samples) {
        SCOPED_TRACE(s.name);
        const grammar::analysis a = analysed(s.text);
        EXPECT_EQ(shift(a, std::string(s.example)).rfind("\nAll right.\n", 0), 0U) << s.example;
    }
}

TEST(derivedRuns, walkAndDescentDecideAlikeOnEveryGrammar) {
    for (const grammar::sample& s : grammar::samples) {
        const grammar::analysis a = analysed(s.text);
        if (a.props.leftCycle)
            continue;
        const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
        for (const std::string& text : texts()) {
            SCOPED_TRACE(std::string(s.name) + ": " + text);
            const verdict byDescent = descent(a, text);
            const verdict byWalk = walk(a, g, text);
            EXPECT_EQ(byWalk.result == 0, byDescent.result == 0);
            EXPECT_EQ(byWalk.stop, byDescent.stop);
        }
    }
}

// The moves of a shift-reduce parse, and the one that decides it.
struct moveLog : shiftcheck::silentShift {
    std::vector<shiftcheck::shiftStep>* moves;
    void moved(const shiftcheck::shiftStep& s) const { moves->push_back(s); }
    void decides(const shiftcheck::shiftStep& s) const { moves->push_back(s); }
};

struct shifted {
    int result;
    std::vector<shiftcheck::shiftStep> moves;
    std::vector<exprlab::cell> resolved;
    std::optional<exprlab::endlessLoop> loops;
};

shifted shiftMoves(const grammar::analysis& a, const std::string& text,
                   std::optional<exprlab::forcedChoice> forced = std::nullopt) {
    shifted out{};
    out.result = lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
                     exprlab::shiftParser<moveLog> p(a.rules, a.derivedLexer, a.slr.cells,
                                                     moveLog{{}, &out.moves},
                                                     grammar::runStepsFor(text.size()), forced);
                     const int r = p.parse(&l);
                     out.resolved = p.resolved();
                     out.loops = p.loops();
                     return r;
                 }).first;
    return out;
}

const char* const hiddenBehindOne =
    "S -> \"-\" X \"+\" | S \"-\" | \"+\" X \"(\" | Y \"(\" Y \"-\"\n"
    "X -> Y B \"+\" | \"(\" \"+\" \"(\"\nB -> Y B \"+\" | \"(\" \"+\" \"(\"\nY -> empty";
const char* const hiddenBehindTwo =
    "S -> \"-\" X \"+\" | S \"-\" | \"+\" X \"(\" | Y \"(\" Y \"-\" | Z \"-\"\n"
    "X -> Y Z B \"+\" | \"(\" \"+\" \"(\"\nB -> Y Z B \"+\" | \"(\" \"+\" \"(\"\n"
    "Y -> empty\nZ -> empty";
// The loop is in the table, but its conflicts resolved keep every text
// away from it.
const char* const hiddenOutOfReach =
    "S -> B | T\nT -> Y \"-\" | Z \"-\"\nB -> Y Z B \"+\" | \"(\"\nY -> empty\nZ -> empty";

struct loopCase {
    const char* meaning;
    const char* grammar;
    const char* text;
    std::int32_t moves;  // 0: no loop
    std::int32_t state;
    const char* production;
};

// Where the resolved table would reduce for ever, the parse stops after
// the move that begins to repeat, and that move decides it.
TEST(derivedRuns, stopTheShiftReduceParseWhereItWouldReduceForEver) {
    const loopCase cases[] = {
        {"behind one empty nonterminal", hiddenBehindOne, "- - - + / (", 4, 15, "Y -> empty"},
        {"behind two", hiddenBehindTwo, "- -", 6, 25, "Y -> empty"},
        {"a text that never meets it", hiddenBehindOne, "+ ( + ( ( + (", 0, 0, ""},
        {"out of every text's reach", hiddenOutOfReach, "- ", 0, 0, ""},
    };
    for (const loopCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const grammar::analysis a = analysed(c.grammar);
        const shifted run = shiftMoves(a, c.text);
        ASSERT_EQ(run.loops.has_value(), c.moves > 0);
        if (!run.loops)
            continue;
        EXPECT_EQ(run.result, exprlab::reducesForEver);
        EXPECT_EQ(run.loops->moves, c.moves);
        EXPECT_EQ(run.loops->state, c.state);
        EXPECT_EQ(a.rules.shortNameOf(run.loops->terminal), "-");
        EXPECT_EQ(grammar::productionText(a.rules, static_cast<std::size_t>(run.loops->production)),
                  c.production);
        ASSERT_EQ(run.moves.size(), static_cast<std::size_t>(c.moves));
        EXPECT_EQ(run.moves.back().number, c.moves);
    }
}

// The analysis says where the resolved table reduces for ever before a run
// meets it: each loop once, in the state a run stops in, with a text that
// gets there, or none where no text does.
TEST(derivedRuns, sayWhereTheResolvedTableReducesForEver) {
    const struct {
        const char* grammar;
        std::size_t state;
        const char* example;  // nullptr: none
        const char* why;
    } cases[] = {
        {hiddenBehindOne, 15, "+ -", "B -> Y B \"+\" is left-recursive through the empty Y"},
        {hiddenBehindTwo, 25, "+ -",
         "B -> Y Z B \"+\" is left-recursive through the empty Y and Z"},
        {hiddenOutOfReach, 8, nullptr,
         "B -> Y Z B \"+\" is left-recursive through the empty Y and Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grammar);
        const grammar::analysis a = analysed(c.grammar);
        const std::vector<exprlab::shiftLoop> loops = exprlab::shiftLoopsOf(a);
        ASSERT_EQ(loops.size(), 1U);
        EXPECT_EQ(loops[0].state, c.state);
        EXPECT_EQ(a.rules.shortNameOf(loops[0].terminal), "-");
        EXPECT_EQ(loops[0].example.has_value(), c.example != nullptr);
        if (c.example != nullptr) {
            EXPECT_EQ(grammar::exampleText(a.rules, *loops[0].example), c.example);
            EXPECT_EQ(shiftMoves(a, c.example).loops->state, static_cast<int>(c.state));
        }
        EXPECT_EQ(exprlab::loopSentence(a, loops[0].state, loops[0].terminal, loops[0].production),
                  "reduces Y -> empty for ever in state " + std::to_string(c.state) +
                      " before \"-\": " + c.why);
    }
    for (const grammar::sample& s : grammar::samples)
        EXPECT_TRUE(exprlab::shiftLoopsOf(analysed(s.text)).empty()) << s.name;
}

// A conflict is resolved as parser generators resolve it: a shift over a
// reduction, the production written first of two reductions; and a cell
// is listed once, however often the parse meets it.
TEST(derivedRuns, resolveConflictsByShiftingAndByTheFirstProduction) {
    const grammar::analysis ambiguous = analysed(sampleText("ambiguous"));
    const shifted sums = shiftMoves(ambiguous, "a+b+c+d");
    EXPECT_EQ(sums.result, 0);
    EXPECT_EQ(sums.resolved.size(), 1U);
    const auto resolvedMoves =
        std::count_if(sums.moves.begin(), sums.moves.end(), [](const shiftcheck::shiftStep& m) {
            EXPECT_TRUE(!m.resolved || m.taken.kind == grammar::actionKind::shift);
            return m.resolved;
        });
    EXPECT_EQ(resolvedMoves, 2);
    const grammar::analysis twice = analysed("S -> A | B\nA -> identifier\nB -> identifier");
    const shifted a = shiftMoves(twice, "a");
    ASSERT_GE(a.moves.size(), 2U);
    EXPECT_TRUE(a.moves[1].resolved);
    EXPECT_EQ(
        grammar::productionText(twice.rules, static_cast<std::size_t>(a.moves[1].taken.target)),
        "A -> identifier");
}

// A fork at the dangling else: the sentence both ways parse, taken with
// each action of the cell where the parse first meets it, hangs its else
// on the inner if by the shift and on the outer by the reduction; both
// accept. Only that meeting goes the other way: at the outer if's, met
// right after, the reduction's run shifts as the parse does.
TEST(derivedRuns, forkAtAConflictWithEitherAction) {
    const grammar::analysis a = analysed(sampleText("dangling-else"));
    const std::string text = "if a then if b then c:=1 else d:=2";
    const auto reductions = [&](const shifted& s) {
        std::vector<std::string> out;
        for (const shiftcheck::shiftStep& m : s.moves)
            if (m.taken.kind == grammar::actionKind::reduce && m.taken.target <= 2)
                out.push_back(
                    grammar::productionText(a.rules, static_cast<std::size_t>(m.taken.target)));
        return out;
    };
    const shifted byDefault = shiftMoves(a, text);
    const shifted shifting = shiftMoves(a, text, exprlab::forcedChoice{0, 0});
    const shifted reducing = shiftMoves(a, text, exprlab::forcedChoice{0, 1});
    EXPECT_EQ(byDefault.result, 0);
    EXPECT_EQ(shifting.result, 0);
    EXPECT_EQ(reducing.result, 0);
    EXPECT_EQ(reductions(shifting), reductions(byDefault));
    EXPECT_EQ(reductions(shifting),
              (std::vector<std::string>{"S -> if E then S else S", "S -> if E then S"}));
    EXPECT_EQ(reductions(reducing),
              (std::vector<std::string>{"S -> if E then S", "S -> if E then S else S"}));
    EXPECT_EQ(std::count_if(reducing.moves.begin(), reducing.moves.end(),
                            [](const shiftcheck::shiftStep& m) { return m.resolved; }),
              2);
}

// The LL(1) parse forked at its meeting-th cell in conflict takes that
// cell's production asked for there and the first everywhere else, and a
// fork asked at a meeting the run never reaches changes nothing.
TEST(derivedRuns, forkTheLl1ParseAtTheConflictAsked) {
    const grammar::analysis a = analysed("S -> \"a\" | \"a\" \"b\" | \"(\" S \")\" S");
    struct row {
        const char* meaning;
        const char* text;
        std::optional<exprlab::forcedChoice> forced;
        int result;
    };
    const row rows[] = {
        {"the first production, as the descent takes it", "a", std::nullopt, 0},
        {"the second at the only meeting reads the b", "a b", exprlab::forcedChoice{0, 1}, 0},
        {"the second where one a ends the text fails", "a", exprlab::forcedChoice{0, 1}, 1},
        {"the second at the second meeting, not the first", "( a ) a b",
         exprlab::forcedChoice{1, 1}, 0},
        {"the second at the first meeting alone", "( a ) a b", exprlab::forcedChoice{0, 1}, 1},
        {"a meeting never reached", "a", exprlab::forcedChoice{5, 1}, 0},
        {"a production the cell lacks", "a", exprlab::forcedChoice{0, 7}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.meaning);
        const std::string text = r.text;
        const int result =
            lexer::overText(text.c_str(), &a.derivedLexer.graph, [&](lexer::lexAnalyzer& l) {
                exprlab::ll1Parser<grammar::silentLL1> p(a.rules, a.derivedLexer, a.selections, {},
                                                         grammar::runStepsFor(text.size()),
                                                         r.forced);
                return p.parse(&l);
            }).first;
        EXPECT_EQ(result, r.result);
    }
}

struct groupingCase {
    const char* meaning;
    std::string grammar;
    const char* text;
    std::vector<std::string> reduced;  // the productions of two operands, in the order reduced
};

// Declared precedences resolve the shift-reduce parse's conflicts as parser
// generators resolve them: tighter first, left groups to the left, right to
// the right, and nonassoc refuses to group at all.
TEST(derivedRuns, groupAsThePrecedencesDeclare) {
    const char* const ambiguous = "%right \"^\"\nE -> E \"^\" E | identifier";
    const groupingCase cases[] = {
        {"tighter first, then to the left",
         sampleText("precedence"),
         "a+b*c-d",
         {"E -> E * E", "E -> E + E", "E -> E - E"}},
        {"to the right", ambiguous, "a^b^c", {"E -> E ^ E", "E -> E ^ E"}},
        {"not at all: the second < is an error",
         "%nonassoc \"<\"\nE -> E \"<\" E | identifier",
         "a<b<c",
         {}},
    };
    for (const groupingCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        const grammar::analysis a = analysed(c.grammar);
        EXPECT_TRUE(a.slr.conflicts.empty());
        const shifted run = shiftMoves(a, c.text);
        std::vector<std::string> reduced;
        for (const shiftcheck::shiftStep& m : run.moves)
            if (m.taken.kind == grammar::actionKind::reduce &&
                a.rules.productions[static_cast<std::size_t>(m.taken.target)].rhs.size() == 3)
                reduced.push_back(
                    grammar::productionText(a.rules, static_cast<std::size_t>(m.taken.target)));
        EXPECT_EQ(reduced, c.reduced);
    }
    const shifted right = shiftMoves(analysed(ambiguous), "a^b^c");
    EXPECT_EQ(right.moves[std::size_t{6}].taken.kind, grammar::actionKind::shift)
        << "c is read before either ^ is reduced";
    EXPECT_EQ(shiftMoves(analysed("%nonassoc \"<\"\nE -> E \"<\" E | identifier"), "a<b<c").result,
              1);
}

struct typedCase {
    const char* sample;
    const char* text;
    bool wellFormed;
};

// The textbook grammars as they are written, on texts typed with blanks
// and without: the shift-reduce parse, and the descent where the grammar
// is LL(1), say whether each is a sentence.
TEST(derivedRuns, readTextbookGrammarsTypedWithAndWithoutBlanks) {
    const typedCase cases[] = {
        {"dangling-else", "if a then b := 1 else c := 2", true},
        {"dangling-else", "if a then if b then c:=1 else d:=2", true},
        {"dangling-else", "if a then", false},
        {"dangling-else", "if a then b = 1", false},
        {"assignment", "*a=b", true},
        {"assignment", "a = * * b", true},
        {"assignment", "a =", false},
        {"statements", "{x:=1;while x do{y:=x+1;};}", true},
        {"statements", "{ x := 1 }", false},
        {"statements", "{ whilex do x := 1; }", false},
        {"anbn", "aabb", true},
        {"anbn", "a a b b", true},
        {"anbn", "", true},
        {"anbn", "aab", false},
        {"relations", "a<=b", true},
        {"relations", "a==1+b", true},
        {"relations", "a < = b", false},
        {"binary", "1011", true},
        {"binary", "10 01", true},
        {"binary", "102", false},
    };
    for (const typedCase& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + ": " + c.text);
        const grammar::analysis a = analysed(sampleText(c.sample));
        EXPECT_EQ(shift(a, c.text).substr(0, 12) == "\nAll right.\n", c.wellFormed);
        if (a.ll1.empty()) {
            EXPECT_EQ(descent(a, c.text).result == 0, c.wellFormed);
        }
    }
}

// The guard stands apart from the refusal it backs: where a run stands
// again at a place since the last read on a stack no lower it would go on
// for ever; a fall below the place or a read forgets it; past the steps a
// text of its length may take, or the entries a stack may hold, it stops.
TEST(runGuard, stopsWhereARunWouldGoOnForEverOrPassesALimit) {
    using exprlab::runStop;
    struct move {
        char kind;  // s: a step at a place and height, d: the stack dropped, r: a read
        std::size_t height;
        std::size_t place;
        runStop stops;
    };
    struct guardCase {
        const char* meaning;
        std::vector<move> moves;
    };
    const std::size_t deepest = grammar::maxRunDepth;
    const guardCase cases[] = {
        {"the same place on a higher stack",
         {{'s', 1, 0, runStop::none}, {'s', 3, 1, runStop::none}, {'s', 4, 0, runStop::repeats}}},
        {"the same place on the same stack",
         {{'s', 2, 5, runStop::none}, {'s', 2, 5, runStop::repeats}}},
        {"the stack fell below it between the steps",
         {{'s', 2, 0, runStop::none}, {'d', 1, 0, runStop::none}, {'s', 3, 0, runStop::none}}},
        {"a step on a lower stack forgets what stood above",
         {{'s', 3, 0, runStop::none}, {'s', 2, 1, runStop::none}, {'s', 3, 0, runStop::none}}},
        {"a lexeme read between",
         {{'s', 1, 0, runStop::none}, {'r', 0, 0, runStop::none}, {'s', 1, 0, runStop::none}}},
        {"a stack past the lab's limit",
         {{'s', deepest, 0, runStop::none}, {'s', deepest + 1, 1, runStop::depth}}},
    };
    for (const guardCase& c : cases) {
        SCOPED_TRACE(c.meaning);
        exprlab::runGuard guard(8, grammar::maxRunSteps);
        for (const move& m : c.moves) {
            if (m.kind == 'r')
                guard.read();
            else if (m.kind == 'd')
                guard.dropped(m.height);
            else
                EXPECT_EQ(guard.stops(m.height, m.place), m.stops != runStop::none);
            EXPECT_EQ(guard.why(), m.stops);
        }
    }
    exprlab::runGuard fuel(2, 1000);
    std::uint64_t steps = 0;
    for (bool stopped = false; !stopped; ++steps) {
        stopped = fuel.stops(0, steps % 2);
        fuel.read();
    }
    EXPECT_EQ(steps, 1001U);
    EXPECT_EQ(fuel.why(), runStop::steps);
}

// Left recursion that the refusal keeps from the runs, run all the same:
// each top-down technique stops where it stands again, entering or
// expanding a nonterminal it is within, and a grammar whose empty
// derivations branch at every level spends the steps a short text may take.
TEST(derivedRuns, stopWhereTheGuardSaysTheyWouldGoOnForEver) {
    std::string branching = "S -> A1 \"x\"\n";
    for (int level = 1; level < 24; ++level)
        branching += "A" + std::to_string(level) + " -> A" + std::to_string(level + 1) + " A" +
                     std::to_string(level + 1) + "\n";
    branching += "A24 -> empty\n";
    struct guardCase {
        std::string grammar;
        const char* text;
        exprlab::runStop stops;
    };
    const guardCase cases[] = {
        {"S -> S \")\" | \")\" S", ")", exprlab::runStop::repeats},
        {"S -> S | \")\" S", ")", exprlab::runStop::repeats},
        {"S -> \"a\" | \"q\" B\nB -> B \"y\" | \"z\" C\nC -> C \"w\"", "q z y",
         exprlab::runStop::repeats},
        {"S -> identifier | A\nA -> B \")\" | \")\" A\nB -> N A\nN -> empty", ") )",
         exprlab::runStop::repeats},
        {branching, "x", exprlab::runStop::steps},
    };
    for (const guardCase& c : cases) {
        SCOPED_TRACE(c.grammar);
        const grammar::analysis a = analysed(c.grammar);
        const std::string text = c.text;
        const tablecheck::graphData g = exprlab::walkGraphOf(a.rules, a.selections);
        const auto over = [&](const auto& parse) {
            return lexer::overText(text.c_str(), &a.derivedLexer.graph, parse).first;
        };
        EXPECT_EQ(over([&](lexer::lexAnalyzer& l) {
                      exprlab::walkParser<tablecheck::silentWalk> p(
                          g, a.derivedLexer, {}, grammar::runStepsFor(text.size()));
                      const int r = p.parse(&l);
                      EXPECT_EQ(p.stopped(), c.stops);
                      return r;
                  }),
                  exprlab::guardStopped);
        EXPECT_EQ(over([&](lexer::lexAnalyzer& l) {
                      exprlab::descentParser<callcheck::silentDescent> p(
                          a.rules, a.derivedLexer, a.selections, {},
                          grammar::runStepsFor(text.size()));
                      const int r = p.parse(&l);
                      EXPECT_EQ(p.stopped(), c.stops);
                      return r;
                  }),
                  exprlab::guardStopped);
        EXPECT_EQ(over([&](lexer::lexAnalyzer& l) {
                      exprlab::ll1Parser<grammar::silentLL1> p(a.rules, a.derivedLexer,
                                                               a.selections, {},
                                                               grammar::runStepsFor(text.size()));
                      const int r = p.parse(&l);
                      EXPECT_EQ(p.stopped(), c.stops);
                      return r;
                  }),
                  exprlab::guardStopped);
    }
}

// Precedence resolution held by the debug build too, row by row: each cell
// the declarations settle, with the action kept (a level above another
// shifts or reduces, alike levels group as declared, %nonassoc leaves an
// error, a production weighs by its last terminal, an undeclared one
// settles nothing), the states the resolution leaves no way into, and
// what the resolved parse then accepts.
TEST(precedence, resolvesConflictsAsParserGeneratorsDo) {
    struct row {
        const char* meaning;
        const char* grammar;
        std::vector<std::string> kept;  // "state on terminal: action", of the SLR(1) table
        std::size_t conflicts;          // left in the SLR(1) table
        std::vector<std::size_t> dropped;
        std::vector<std::pair<const char*, bool>> texts;
    };
    const row rows[] = {
        {"a level above another, and alike levels to the left",
         "%left \"+\"\n%left \"*\"\nE -> E \"+\" E | E \"*\" E | identifier",
         {"5 on *: r2", "5 on +: r2", "6 on *: s3", "6 on +: r1"},
         0,
         {},
         {{"a+b*c", true}, {"a*b+c*d", true}}},
        {"to the right",
         "%right \"^\"\nE -> E \"^\" E | identifier",
         {"4 on ^: s3"},
         0,
         {},
         {{"a^b^c", true}}},
        {"%nonassoc makes the cell an error",
         "%nonassoc \"<\"\nE -> E \"<\" E | identifier",
         {"4 on <: error"},
         0,
         {},
         {{"a<b", true}, {"a<b<c", false}}},
        {"a production weighs by its last terminal",
         "%nonassoc \"then\"\n%left \"+\"\nE -> \"if\" E \"then\" E | E \"+\" E | identifier",
         {"7 on +: r2", "8 on +: s5"},
         0,
         {},
         {{"if a then b + c", true}}},
        {"an undeclared terminal settles nothing",
         "E -> E \"+\" E | identifier",
         {},
         1,
         {},
         {{"a+b+c", true}}},
        {"the states a resolution leaves no way into are dropped",
         "%left \"/\"\nS -> empty | S \"/\" | S \"/\" \"/\" A\nA -> empty | \"/\"",
         {"2 on /: r2"},
         0,
         {3, 4, 5},
         {{"/ / /", true}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.meaning);
        const grammar::analysis a = analysed(r.grammar);
        std::vector<std::string> kept(a.slr.precedence.size());
        std::transform(
            a.slr.precedence.begin(), a.slr.precedence.end(), kept.begin(),
            [&](const grammar::precedenceChoice& c) {
                return std::to_string(c.state) + " on " +
                       std::string(a.rules.shortNameOf(c.terminal)) + ": " +
                       (c.chosen ? (c.chosen->kind == grammar::actionKind::shift ? "s" : "r") +
                                       std::to_string(c.chosen->target)
                                 : "error");
            });
        EXPECT_EQ(kept, r.kept);
        EXPECT_EQ(a.slr.cells.conflictCount(), r.conflicts);
        EXPECT_EQ(a.slr.conflicts.size(), r.conflicts);
        EXPECT_EQ(a.slr.dropped, r.dropped);
        EXPECT_EQ(a.lalr.dropped, r.dropped);
        for (const auto& [text, accepted] : r.texts)
            EXPECT_EQ(shift(a, text).rfind("\nAll right.\n", 0) == 0, accepted) << text;
    }
}

// Nesting takes memory, not the machine's stack: ten thousand levels deep.
TEST(derivedRuns, nestDeeperThanAStackWithoutRecursing) {
    const grammar::analysis a = analysed(grammar::builtinText);
    const std::string deep = repeat("(", 100000) + "a" + repeat(")", 100000);
    EXPECT_EQ(descent(a, deep).result, 0);
    EXPECT_EQ(walk(a, exprlab::walkGraphOf(a.rules, a.selections), deep).result, 0);
    EXPECT_EQ(shift(a, deep).substr(0, 12), "\nAll right.\n");
}

}  // namespace
