// The grammar laboratory as the page calls it. labSamples names the sample
// grammars once; labOpen reads a learner's grammar and keeps its analysis,
// until labClose, for labAnswer to answer what exprlab --json --tables
// writes of it, then the graphs to draw, or the error that stops it, at its
// line and column; where the tables are too large for the page to hold,
// labAnswer leaves their rows out and labRows answers them as the page
// shows them. labTrace runs a text
// through the four techniques derived from the grammar and answers the
// events exprlab --json writes, the shift-reduce parse on the table chosen;
// labFork runs it so with one conflict taken another way, labForkLl1 so
// for the LL(1) parse. Every answer is JSON Lines in memory the caller
// releases with free(), nullptr without memory.
#include "exprlab/derive.h"
#include "exprlab/report.h"
#include "exprlab/runs.h"
#include "exprlab/transform.h"
#include "exprlab/whyreport.h"

#include "exprtrace/jsonline.h"

#include "grammar/analysis.h"
#include "grammar/explain/counterexample.h"
#include "grammar/limits.h"
#include "grammar/notation/errors.h"
#include "grammar/samples.h"

#include "web/sectionbits.h"
#include "web/written.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The grammar analysed, or the line that says why it is not.
struct reading {
    std::optional<grammar::analysis> done;
    std::string error;
};

// The place as the editor counts it: a line, a column and a length in
// characters, not bytes.
std::string errorJson(std::int32_t line, std::int32_t column, std::string_view bytes,
                      const std::string& message) {
    exprtrace::jsonLine j;
    j.object().key("error").object();
    if (line > 0) {
        const auto characters =
            static_cast<std::int64_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
            }));
        j.member("line", line).member("column", column).member("length", characters);
    } else {
        j.key("line").null().key("column").null();
    }
    return j.member("message", message).done();
}

reading analysed(std::string_view text, grammar::depth made) {
    const grammar::readResult read = grammar::read(text);
    if (!read.ok())
        return {std::nullopt, errorJson(read.error.line, read.error.column,
                                        text.substr(read.error.from, read.error.length),
                                        grammar::errorSentence(read.error, text))};
    grammar::analysed a = grammar::analyse(read.read, made);
    if (!a.done)
        return {std::nullopt, errorJson(0, 0, {}, a.refused)};
    return {std::move(a.done), ""};
}

}  // namespace

// {"samples": [{"name": "expressions", "text": "..."}, ...]}, the built-in
// grammar first.
extern "C" char* labSamples() {
    try {
        exprtrace::jsonLine j;
        j.object().key("samples").array();
        for (const grammar::sample& s : grammar::samples)
            j.object()
                .member("name", s.name)
                .member("text", s.text)
                .member("example", s.example)
                .close();
        return web::released(j.done());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

// The arcs of a picture: its lines that join two nodes.
std::size_t arcsOf(std::string_view dot) {
    std::size_t arcs = 0;
    for (std::size_t at = 0; at < dot.size();) {
        const std::size_t end = std::min(dot.find('\n', at), dot.size());
        const std::string_view line = dot.substr(at, end - at);
        const std::size_t name = line.find_first_not_of(' ');
        const std::size_t after = name == std::string_view::npos ? name : line.find(' ', name);
        if (after != std::string_view::npos && line.substr(after, 4) == " -> ")
            ++arcs;
        at = end + 1;
    }
    return arcs;
}

// Pieces of a line written as they come.
exprtrace::jsonLine::writer piecesTo(exprtrace::output& out) {
    return [&out](std::string_view piece) { out.part(piece); };
}

// A line the page takes whole, or nothing where it would be longer than the
// page holds: writing one stops there.
struct tooLong {};
std::optional<std::string>
within(std::size_t most, const std::function<void(const exprtrace::jsonLine::writer&)>& write) {
    std::string line;
    try {
        write([&](std::string_view piece) {
            if (line.size() + piece.size() > most)
                throw tooLong{};
            line += piece;
        });
    } catch (const tooLong&) {
        return std::nullopt;
    }
    return line;
}

// {"dot": {name: graph, ..., "arcs": {name: n}, "onRequest": [name, ...]}}:
// the pictures the page may lay out, the automata only where they have
// few enough states to read, each only where Graphviz lays it out in a
// minute or so; those that would take it more than a second or so
// offered, laid out only when asked for. The automata of the LALR(1) and
// LR(1) tables wait until the page shows them, whatever their size.
std::string picturesJson(const grammar::analysis& a) {
    const bool fewStates = a.lr0.states.size() <= grammar::mostDrawnStates;
    const bool lr1Drawn = a.lr1.complete && a.lr1.states.size() <= grammar::mostDrawnStates;
    const std::pair<const char*, std::optional<std::string>> made[] = {
        {"walk", exprlab::walkDot(a)},
        {"shift", fewStates ? std::optional(exprlab::shiftDot(a)) : std::nullopt},
        {"lexer", exprlab::lexerDot(a)},
        {"lalr1", fewStates ? std::optional(exprlab::lalrDot(a)) : std::nullopt},
        {"lr1", lr1Drawn ? std::optional(exprlab::lr1Dot(a)) : std::nullopt}};
    exprtrace::jsonLine j;
    j.object().key("dot").object();
    std::vector<std::pair<const char*, std::size_t>> arcs;
    std::vector<std::string> onRequest;
    for (const auto& [name, dot] : made) {
        if (!dot)
            continue;
        arcs.emplace_back(name, arcsOf(*dot));
        if (arcs.back().second > grammar::mostDrawnArcs)
            continue;
        j.member(name, *dot);
        if (arcs.back().second > grammar::mostLaidOutArcs)
            onRequest.emplace_back(name);
    }
    j.key("arcs").object();
    for (const auto& [name, n] : arcs)
        j.member(name, n);
    j.close().key("onRequest").array();
    for (const std::string& name : onRequest)
        j.value(name);
    j.close().close().close();
    return j.done();
}

}  // namespace

// A grammar read and analysed, with the explanations of its conflicts,
// kept for as long as the page shows it; and the reasons of its sets and
// tables once asked for.
struct labOpened {
    reading r;
    grammar::explanations explained;
    std::optional<grammar::reasons> why;
};

// The grammar's bytes and their number: a NUL in them is an error to show
// at its place, not the end of the text. nullptr without memory.
extern "C" labOpened* labOpen(const char* text, int length) {
    try {
        auto opened = std::make_unique<labOpened>();
        opened->r = analysed(std::string_view(text, static_cast<std::size_t>(length)),
                             grammar::depth::everything);
        if (opened->r.done)
            opened->explained = grammar::explainConflicts(*opened->r.done);
        return opened.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

extern "C" void labClose(labOpened* opened) {
    delete opened;
}

// What the page shows of the grammar opened. The analysis and the tables
// go whole where the page can hold them; past that, each class's conflicts
// that the lab explains, and the tables without their LR rows.
extern "C" char* labAnswer(labOpened* opened) {
    return web::writtenBy([&](exprtrace::output& out) {
        const reading& r = opened->r;
        if (!r.done) {
            out.line(r.error);
            return;
        }
        const grammar::analysis& a = *r.done;
        const std::optional<std::string> whole =
            within(grammar::mostWholeLineBytes,
                   [&](const auto& write) { exprlab::analysisJson(a, opened->explained, write); });
        if (whole) {
            out.line(*whole);
        } else {
            exprlab::analysisJson(a, opened->explained, piecesTo(out), grammar::maxExplainedCells);
            out.line("");
        }
        // The tables' rows and the reasons of their cells go whole, or both
        // come as the page shows them.
        const grammar::reasons& why = opened->why.emplace(grammar::reasonsOf(a.rules));
        const std::optional<std::string> tables = within(
            grammar::mostWholeLineBytes, [&](const auto& write) { exprlab::tablesJson(a, write); });
        const std::optional<std::string> reasons =
            tables ? within(grammar::mostWholeLineBytes,
                            [&](const auto& write) { exprlab::reasonsJson(a, why, {}, write); })
                   : std::nullopt;
        if (reasons) {
            out.line(*tables);
        } else {
            exprlab::tablesJson(a, piecesTo(out), exprlab::tableRows::onRequest);
            out.line("");
        }
        out.line(exprlab::whyJson(a, why));
        if (reasons) {
            out.line(*reasons);
        } else {
            exprlab::reasonsJson(a, why, {0, 0}, piecesTo(out));
            out.line("");
        }
        out.line(picturesJson(a));
    });
}

// The grammar transformed: {"transformed": ...} as exprlab --json
// --transform writes it, or the reader's error. kind: 0 left recursion, 1
// left factoring, 2 useless symbols.
extern "C" char* labTransform(const char* text, int length, int kind) {
    return web::writtenBy([&](exprtrace::output& out) {
        const std::string_view source(text, static_cast<std::size_t>(length));
        const grammar::readResult read = grammar::read(source);
        if (!read.ok()) {
            out.line(errorJson(0, 0, {}, "the grammar has an error to mend first"));
            return;
        }
        const auto how = static_cast<exprlab::transformation>(std::clamp(kind, 0, 2));
        out.line(exprlab::transformedJson(exprlab::transform(read.read, how)));
    });
}

namespace {

// The tables by the number the page gives them: 0 SLR(1), 1 LALR(1), 2 LR(1).
grammar::lrClass tableNumbered(int table) {
    return static_cast<grammar::lrClass>(std::clamp(table, 0, 2));
}

}  // namespace

// The states [from, from + count) of a table of the grammar opened, as
// exprlab --json --tables writes them: {"rows": ...}.
// The rows of the SLR(1) table come with the reasons of their cells, as
// labAnswer would have sent them: {"rows": ..., "reasons": {"action": ...,
// "goto": ...}}.
extern "C" char* labRows(const labOpened* opened, int table, int from, int count) {
    return web::writtenBy([&](exprtrace::output& out) {
        if (!opened->r.done)
            return;
        const grammar::analysis& a = *opened->r.done;
        const auto first = static_cast<std::size_t>(std::max(from, 0));
        const auto many = static_cast<std::size_t>(std::max(count, 0));
        exprlab::tableRowsJson(a, tableNumbered(table), first, many, piecesTo(out));
        out.line("");
        if (tableNumbered(table) != grammar::lrClass::slr1 || !opened->why)
            return;
        exprtrace::jsonLine j(piecesTo(out));
        j.object().key("reasons").object();
        exprlab::cellReasonsJson(j, a, *opened->why,
                                 {first, first + std::min(many, SIZE_MAX - first)});
        (void)j.done();
        out.line("");
    });
}

namespace {

char* traced(const char* grammarText, int length, const char* text, int shown, int table,
             std::optional<exprlab::forcedChoice> forced,
             std::optional<exprlab::forcedChoice> forcedLl1 = std::nullopt) {
    return web::writtenBy([&](exprtrace::output& out) {
        // A run needs the sets and its table, not the classes' examples.
        const grammar::lrClass chosen = tableNumbered(table);
        const reading r = analysed(std::string_view(grammarText, static_cast<std::size_t>(length)),
                                   chosen == grammar::lrClass::slr1 ? grammar::depth::runs
                                                                    : grammar::depth::tables);
        if (!r.done) {
            out.line(r.error);
            return;
        }
        const exprtrace::vocabulary words = exprlab::labVocabulary(*r.done, chosen);
        // A trace kept in memory for the page to step through takes fewer
        // steps than one streamed out.
        // The page keeps the chart it steps through, whatever it asked.
        exprlab::generalOptions general;
        general.chartBound = grammar::mostTracedEarleyWork;
        const exprlab::labRuns runs = exprlab::runText(
            *r.done, words, text, web::optionsOf(shown), out, chosen, forced,
            shown != 0 ? grammar::maxTracedSteps : grammar::maxRunSteps, forcedLl1, general);
        out.line(exprlab::runsJson(*r.done, runs));
    });
}

}  // namespace

// shown: the bits of traceText's second argument; the lab's descent needs
// no other way to run. table: the table the shift-reduce parse runs on.
extern "C" char* labTrace(const char* grammarText, int length, const char* text, int shown,
                          int table) {
    return traced(grammarText, length, text, shown, table, std::nullopt);
}

// The same run, taking the action-th action of the meeting-th cell in
// conflict it acts by where it would have taken the first: one way of a
// fork at that conflict.
extern "C" char* labFork(const char* grammarText, int length, const char* text, int shown,
                         int table, int meeting, int action) {
    return traced(grammarText, length, text, shown, table,
                  exprlab::forcedChoice{meeting, static_cast<std::size_t>(std::max(action, 0))});
}

// The same run, the LL(1) parse expanding by the action-th production of
// the meeting-th cell in conflict it expands by, where it would have taken
// the first.
extern "C" char* labForkLl1(const char* grammarText, int length, const char* text, int shown,
                            int meeting, int action) {
    return traced(grammarText, length, text, shown, 0, std::nullopt,
                  exprlab::forcedChoice{meeting, static_cast<std::size_t>(std::max(action, 0))});
}
