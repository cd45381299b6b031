// jsonreport: the analysis, the tables and the runs as lines of JSON.
#include "exprlab/report.h"

#include "exprlab/counterreport.h"
#include "exprlab/generalreport.h"
#include "exprlab/loops.h"
#include "exprlab/meets.h"
#include "exprlab/reportwords.h"

#include "exprtrace/jsonline.h"

#include "grammar/notation/warnings.h"
#include "grammar/notation/writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <span>
#include <string_view>

namespace exprlab {

namespace {

using namespace reportwords;
using exprtrace::jsonLine;

// --- JSON ------------------------------------------------------------------

// Where there is no example, why.
void exampleJson(jsonLine& j, const grammar::grammar& g,
                 const std::optional<grammar::terminals>& example,
                 grammar::missing why = grammar::missing::nothing, bool topDown = false) {
    // The "example" key is written in both cases, null standing for none, so a reader can tell "no
    // example" from a member it does not know.
    if (example)
        j.member("example", grammar::exampleText(g, *example));
    else
        j.key("example").null();
    // The reason is added only where the caller has one. With the default, missing::nothing, a
    // null example stands alone, as in the shift loops' entries.
    if (!example && why != grammar::missing::nothing)
        j.member("noExample", missingText(why, topDown));
}

// An action as a value: {"kind": "shift", "target": 3}, so that nobody
// reads its text back.
void actionJson(jsonLine& j, const grammar::action& x) {
    // The target is written whatever the kind, so a reader must look at "kind" first to know how
    // to take the number.
    j.object().member("kind", grammar::actionKindName(x.kind)).member("target", x.target).close();
}

// Actions as the text spells them, under "actions", and as values beside,
// under "actionValues".
template <class actionList> void actionsJson(jsonLine& j, const actionList& actions) {
    // The copy gives actionTexts a plain vector whatever container the caller holds, and both
    // arrays are then made from it, in the same order.
    const std::vector<grammar::action> all(actions.begin(), actions.end());
    j.member("actions", actionTexts(all)).key("actionValues").array();
    for (const grammar::action& x : all)
        actionJson(j, x);
    j.close();
}

// The first conflicts of a class, as many as the reader takes.
template <class conflict>
std::span<const conflict> firstOf(const std::vector<conflict>& all, std::size_t most) {
    // span::first must not be asked for more than there is, hence the minimum: a limit of 5 gives
    // 3 of 3 conflicts and 5 of 8. The span only points into the vector, so it must not outlive
    // it.
    return std::span(all).first(std::min(most, all.size()));
}

// One routine serves every LR class: row.table is a member pointer that picks the class's table
// out of the analysis, and row.of picks the matching explanations.
void conflictsJson(jsonLine& j, const grammar::analysis& a, const grammar::explanations& ex,
                   const grammar::lrClassRow& row, std::size_t most) {
    const grammar::lrTable& of = a.*row.table;
    const bool lr1 = row.of == grammar::lrClass::lr1;
    j.key("conflicts").array();
    const std::span<const grammar::cellConflict> listed = firstOf(of.conflicts, most);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const grammar::cellConflict& c = listed[k];
        // The list is a prefix of the table's conflicts, so k is also the conflict's place in the
        // whole list, which is how its explanation is found. Filtering or reordering the list
        // would pair conflicts with the wrong counterexamples.
        const grammar::counterexample& counter = ex.of(row.of, k);
        j.object().member("state", c.state);
        j.member("terminal", a.rules.shortNameOf(c.terminal));
        actionsJson(j, c.actions);
        j.member("kind",
                 c.kind == grammar::conflictKind::shiftReduce ? "shift/reduce" : "reduce/reduce");
        exampleJson(j, a.rules, c.example, c.why);
        // Each example opens the run on its own table.
        const std::size_t core = lr1 ? a.lr1.states[c.state].core : c.state;
        // c.state counts in this class's own table, so the run is given that table's cells. With
        // another table's cells the state number could mean a different state.
        if (c.example)
            j.member("met", shiftRunMeets(a, *c.example, c.state, c.terminal, &of.cells));
        // LR(1) states are numbered apart from the LR(0) ones, so the LR(0) state with the same
        // items is given too. For the other classes it would only repeat "state".
        if (lr1)
            j.member("core", core);
        counterexampleJson(j, a.rules, counter, actionTexts(c.actions));
        // The member is left out when nothing was merged, so a reader must take its absence as an
        // empty list.
        if (!counter.merged.empty())
            j.member("merged",
                     std::vector<std::int32_t>(counter.merged.begin(), counter.merged.end()));
        j.close();
    }
    j.close();
}

void setsJson(jsonLine& j, const grammar::analysis& a, const char* key,
              const grammar::seq<grammar::termSet>& sets) {
    // FIRST and FOLLOW share this form: an object keyed by the nonterminal's name. The sets must
    // have an entry at at(n) for each nonterminal n of the grammar.
    j.key(key).object();
    for (const symbol n : nonterminals(a.rules))
        j.member(a.rules.nameOf(n), termNames(a.rules, sets[at(n)]));
    j.close();
}

void productionsJson(jsonLine& j, const grammar::grammar& g) {
    j.key("productions").array();
    // "number" is the production's index in the grammar, the same numbering that "production" and
    // "repeats" use in the warnings, so the order here must not change.
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        j.object().member("number", p).member("lhs", g.nameOf(g.productions[p].lhs));
        // Symbols as the sets and the items name them.
        const std::vector<std::string> rhs =
            texts(g.productions[p].rhs, [&](symbol s) { return std::string(g.shortNameOf(s)); });
        j.member("rhs", rhs);
        // As a learner reads the rule: identifier and number in full.
        j.member("written", texts(g.productions[p].rhs, [&](symbol s) {
                     // Only terminals of the word kind keep their short name; other terminals and
                     // the nonterminals are given by nameOf. The isTerminal test comes first, so
                     // kindOf is asked about terminals only.
                     return std::string(g.isTerminal(s) &&
                                                g.kindOf(s) == grammar::terminalKind::word
                                            ? g.shortNameOf(s)
                                            : g.nameOf(s));
                 }));
        // An empty right side is an empty array in "rhs" and "written", but the word "empty" here:
        // a rule of A with no symbols reads "A -> empty".
        j.member("text", std::string(g.nameOf(g.productions[p].lhs)) + " -> " +
                             (rhs.empty() ? "empty" : joined(rhs)))
            .close();
    }
    j.close();
}

void ll1CellsJson(jsonLine& j, const grammar::analysis& a) {
    j.key("ll1").array();
    // Terminals have the symbol numbers from 0 up to terminalCount(), so a plain counter walks the
    // columns. Empty cells are skipped: a pair that is not listed has no production.
    for (const symbol n : nonterminals(a.rules))
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            const std::vector<std::size_t>& holding = grammar::ll1Cell(a, n, t);
            const std::vector<std::int32_t> cell(holding.begin(), holding.end());
            if (!cell.empty())
                j.object()
                    .member("nonterminal", a.rules.nameOf(n))
                    .member("terminal", a.rules.shortNameOf(t))
                    .member("productions", cell)
                    .close();
        }
    j.close();
}

void statesJson(jsonLine& j, const grammar::analysis& a, stateRange rows = {}) {
    const grammar::itemIndex& items = a.items;
    const auto text = [&](grammar::item i) { return grammar::itemText(a.rules, items, i); };
    j.key("states").array();
    // The range is clipped to the states there are before it is used as an index, since
    // tableRowsJson passes on whatever range it was asked for.
    rows = rows.within(a.lr0.states.size());
    for (std::size_t k = rows.from; k < rows.to; ++k) {
        const grammar::lr0State& s = a.lr0.states[k];
        std::vector<std::string> all = texts(s.kernel, text);
        // The kernel's texts are already in the list, so its items are skipped here and none is
        // written twice.
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                all.push_back(text(i));
        // "kernel" is a count, not a list: with "kernel" 2 and five items, the first two are the
        // kernel and the other three were added by the closure. This holds only while the kernel
        // is written first.
        j.object().member("kernel", s.kernel.size()).member("items", all).close();
    }
    j.close();
}

// The states of a range, in order.
std::vector<std::size_t> statesIn(stateRange rows, std::size_t states) {
    // Clipping must come before the subtraction below, which sizes the vector: an open-ended
    // request would otherwise ask for a huge one. The range [3, 6) of ten states gives 3, 4, 5.
    rows = rows.within(states);
    std::vector<std::size_t> out(rows.to - rows.from);
    std::iota(out.begin(), out.end(), rows.from);
    return out;
}

// A table's filled cells of the states given: ACTION, then GOTO.
void cellsJson(jsonLine& j, const grammar::analysis& a, const grammar::parseTable& table,
               const std::vector<std::size_t>& states) {
    // The states may be any list, not just a run of neighbours: tableRowsJson passes cores with
    // gaps between them. Each cell therefore carries its state number, and empty cells are left
    // out.
    j.key("action").array();
    for (const std::size_t k : states)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            if (!table.at(k, t).empty()) {
                j.object().member("state", k).member("terminal", a.rules.shortNameOf(t));
                actionsJson(j, table.at(k, t));
                j.close();
            }
    j.close().key("goto").array();
    // A negative entry means there is no GOTO, while 0 is a real state. The columns count
    // nonterminals alone, so the symbol has to go through nonterminalIndex first.
    for (const std::size_t k : states)
        for (const symbol n : nonterminals(a.rules))
            if (const std::int32_t to = table.go(k, a.rules.nonterminalIndex(n)); to >= 0)
                j.object()
                    .member("state", k)
                    .member("nonterminal", a.rules.nameOf(n))
                    .member("to", to)
                    .close();
    j.close();
}

// The cells of the states [from, to) of a table, all of them unless told.
void cellsJson(jsonLine& j, const grammar::analysis& a, const grammar::parseTable& table,
               stateRange rows = {}) {
    // The range is clipped by the table's own number of states, as the LR(1) table need not have
    // as many as the LR(0) automaton.
    cellsJson(j, a, table, statesIn(rows, table.states));
}

// Item sets with their lookaheads: each state's items, its kernel first,
// and the terminals each may be followed by.
void aheadStatesJson(jsonLine& j, const grammar::analysis& a, stateRange rows,
                     const std::function<std::vector<grammar::itemAhead>(std::size_t)>& itemsOf,
                     const std::function<void(std::size_t)>& more) {
    // Unlike statesJson, this does not clip the range: k goes straight to the callbacks, which
    // index the state lists with it, so callers must clip first.
    const grammar::itemIndex& index = a.items;
    j.key("states").array();
    for (std::size_t k = rows.from; k < rows.to; ++k) {
        const std::vector<grammar::itemAhead> items = itemsOf(k);
        j.object();
        // The callback writes its members into the state's object, which is open at this point,
        // and must leave it open for the items that follow.
        more(k);
        j.member("items", texts(items, [&](const grammar::itemAhead& i) {
                     return grammar::itemText(a.rules, index, i.at);
                 }));
        // This array runs parallel to "items": the entry at place i holds the terminals for the
        // item at place i.
        j.key("lookaheads").array();
        for (const grammar::itemAhead& i : items)
            j.value(termNames(a.rules, i.ahead));
        j.close().close();
    }
    j.close();
}

// The states [from, to) of the LALR(1) table and their cells.
void lalrRowsJson(jsonLine& j, const grammar::analysis& a, stateRange rows) {
    // LALR(1) states are the LR(0) states with lookaheads added, so their numbers and their count
    // are those of a.lr0.
    rows = rows.within(a.lr0.states.size());
    aheadStatesJson(
        j, a, rows,
        [&](std::size_t k) { return grammar::lalrItemsOf(a.lr0.states[k], a.lalrAhead[k]); },
        [&](std::size_t k) { j.member("kernel", a.lr0.states[k].kernel.size()); });
    cellsJson(j, a, a.lalr.cells, rows);
}

// The states [from, to) of the LR(1) table, each with the LR(0) state whose
// items it has, and their cells.
void lr1RowsJson(jsonLine& j, const grammar::analysis& a, stateRange rows) {
    rows = rows.within(a.lr1.states.size());
    // Built once and shared by all the states of the range through the reference in the callback,
    // rather than anew for each state.
    const grammar::lookaheads la(a.rules, a.sets);
    aheadStatesJson(
        j, a, rows, [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k) {
            j.member("core", a.lr1.states[k].core);
            const std::vector<grammar::termSet>& kernel = a.lr1.states[k].kernel;
            // The kernel vector can hold empty lookahead sets, which stand for no item, so its
            // size would be too large. Sets of 5, 0 and 1 count as 2.
            j.member("kernel", static_cast<std::size_t>(std::count_if(
                                   kernel.begin(), kernel.end(),
                                   [](grammar::termSet ahead) { return ahead != 0; })));
        });
    cellsJson(j, a, a.lr1Table.cells, rows);
}

// The LALR(1) and LR(1) tables, where the analysis made them; their rows
// left out where the reader asks for them as it needs them.
void lookaheadTablesJson(jsonLine& j, const grammar::analysis& a, bool rowsToo) {
    // No states in the LALR(1) table means the analysis made neither table, and then both keys are
    // left out rather than written empty.
    if (a.lalr.cells.states == 0)
        return;
    j.key("lalr1").object();
    if (rowsToo)
        lalrRowsJson(j, a, {});
    j.close().key("lr1").object();
    // An LR(1) automaton that was not completed has its reason in place of rows. This branch
    // closes the "lr1" object itself, so it must return before the close at the end.
    if (!a.lr1.complete) {
        j.member("refused", a.lr1Refused).close();
        return;
    }
    if (rowsToo)
        lr1RowsJson(j, a, {});
    j.close();
}

// A class under its key, its conflicts in its family's form: the first
// most of them, and then how many there are in all.
void classJson(jsonLine& j, const grammar::analysis& a, const grammar::explanations& ex,
               const grammar::parserClassRow& row, std::size_t most) {
    j.key(row.key).object();
    switch (row.family) {
    case grammar::classFamily::ll1: {
        j.key("conflicts").array();
        const std::span<const grammar::ll1Conflict> listed = firstOf(a.ll1, most);
        // Counted by index because ex.ll1 runs parallel to a.ll1, and listed is a prefix of the
        // latter.
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const grammar::ll1Conflict& c = listed[k];
            const std::vector<std::int32_t> alternatives(c.alternatives.begin(),
                                                         c.alternatives.end());
            j.object().member("nonterminal", a.rules.nameOf(c.nonterminal));
            j.member("terminal", a.rules.shortNameOf(c.terminal));
            j.member("alternatives", alternatives);
            // The last argument asks for the reason in the words for a top-down parse; the LR
            // families leave it at its default.
            exampleJson(j, a.rules, c.example, c.why, true);
            if (c.example)
                j.member("met", ll1RunMeets(a, *c.example, c.nonterminal, c.terminal));
            counterexampleJson(j, a.rules, ex.ll1[k], productionNames(c.alternatives));
            j.close();
        }
        j.close();
        break;
    }
    case grammar::classFamily::lr0:
        j.member("states", a.lr0.states.size()).key("conflicts").array();
        for (const grammar::lr0Conflict& c : firstOf(a.lr0Conflicts, most)) {
            j.object().member("state", c.state);
            exampleJson(j, a.rules, c.example, c.why);
            // An LR(0) conflict is recorded by its state without a terminal, so noSymbol goes
            // where the other classes pass one. It also has no counterexample member here.
            if (c.example)
                j.member("met", shiftRunMeets(a, *c.example, c.state, grammar::noSymbol));
            j.close();
        }
        j.close();
        break;
    case grammar::classFamily::lrTable: {
        const grammar::lrClassRow& lr = *row.lr;
        // Only LR(1) writes "states" in this family: the count when the automaton is complete,
        // otherwise null together with the reason.
        if (lr.of == grammar::lrClass::lr1 && a.lr1.complete)
            j.member("states", a.lr1.states.size());
        else if (lr.of == grammar::lrClass::lr1)
            j.key("states").null().member("refused", a.lr1Refused);
        conflictsJson(j, a, ex, lr, most);
        const std::vector<std::size_t>& dropped = (a.*lr.table).dropped;
        j.member("dropped", std::vector<std::int32_t>(dropped.begin(), dropped.end()));
        break;
    }
    }
    // Written only when the list was cut: with a limit of 5, eight conflicts give five entries and
    // a count of 8, while five give no count. Its absence means the list is whole.
    if (const std::size_t all = grammar::conflictCount(a, row); all > most)
        j.member("conflictCount", all);
    j.close();
}

}  // namespace

std::string analysisJson(const grammar::analysis& a, const grammar::explanations& ex) {
    std::string line;
    // The string form runs the streaming one and joins its pieces in the order they come, so the
    // two cannot differ in content.
    analysisJson(a, ex, [&](std::string_view piece) { line += piece; });
    return line;
}

void analysisJson(const grammar::analysis& a, const grammar::explanations& ex,
                  const jsonLine::writer& write, std::size_t mostConflicts) {
    jsonLine j(write);
    j.object().key("analysis").object();
    j.member("terminals", texts(terminalsOf(a.rules),
                                [&](symbol t) { return std::string(a.rules.shortNameOf(t)); }));
    j.key("warnings").array();
    for (const grammar::repeated& r : grammar::repeatedProductions(a.rules))
        j.object()
            .member("line", a.rules.productions[r.production].line)
            .member("production", r.production)
            .member("repeats", r.earlier)
            .member("text", grammar::warningSentence(a.rules, r))
            .close();
    j.close();
    j.member("nullable",
             names(a.rules, those(a, [&](symbol n) { return a.sets.nullable[at(n)]; })));
    // The analysis keeps the good property, productive or reachable, and the report lists the
    // symbols that lack it, hence the negation here and in the next member.
    j.member("unproductive",
             names(a.rules, those(a, [&](symbol n) { return !a.props.productive[at(n)]; })));
    j.member("unreachable",
             names(a.rules, those(a, [&](symbol n) { return !a.props.reachable[at(n)]; })));
    j.member("leftRecursive", names(a.rules, a.props.leftRecursive));
    j.member("cyclic", names(a.rules, a.props.cyclic));
    setsJson(j, a, "first", a.sets.first);
    setsJson(j, a, "follow", a.sets.follow);
    for (const grammar::parserClassRow& row : grammar::parserClasses)
        classJson(j, a, ex, row, mostConflicts);
    j.key("precedence").array();
    // The choices of all LR classes go into one array, so each entry names its class; its state
    // number counts in that class's table.
    for (const grammar::lrClassRow& row : grammar::lrClasses)
        for (const grammar::precedenceChoice& c : (a.*row.table).precedence) {
            j.object().member("class", row.key).member("state", c.state);
            j.member("terminal", a.rules.shortNameOf(c.terminal));
            j.member("chosen", chosenText(c));
            // The key is written first and its value after: the action as an object, or null where
            // no action was chosen.
            j.key("chosenValue");
            if (c.chosen)
                actionJson(j, *c.chosen);
            else
                j.null();
            j.member("why", precedenceReason(a, c)).close();
        }
    // This array and the two objects around it are not closed below; done() ends what is still
    // open.
    j.close().key("shiftLoops").array();
    for (const shiftLoop& l : shiftLoopsOf(a)) {
        j.object().member("state", l.state);
        j.member("terminal", a.rules.shortNameOf(l.terminal));
        j.member("production", grammar::productionText(a.rules, l.production));
        exampleJson(j, a.rules, l.example);
        j.member("why", loopSentence(a, l.state, l.terminal, l.production)).close();
    }
    (void)j.done();
}

std::string tablesJson(const grammar::analysis& a) {
    std::string line;
    tablesJson(a, [&](std::string_view piece) { line += piece; });
    return line;
}

void tablesJson(const grammar::analysis& a, const jsonLine::writer& write, tableRows rows) {
    jsonLine j(write);
    j.object().key("tables").object();
    productionsJson(j, a.rules);
    ll1CellsJson(j, a);
    const bool rowsToo = rows == tableRows::all;
    if (rowsToo) {
        statesJson(j, a);
        cellsJson(j, a, a.slr.cells);
    } else {
        // Without the rows, the reader gets each table's number of states under its key, which
        // tells it what ranges it can ask of tableRowsJson. A class with no table is left out.
        j.key("onRequest").object();
        for (const grammar::lrClassRow& row : grammar::lrClasses)
            if (const grammar::parseTable* table = grammar::tableFor(a, row.of))
                j.member(row.key, table->states);
        j.close();
    }
    // Place k holds the LR(0) state of LR(1) state k, and is sent even when the rows are not. With
    // 0, 2, 2 the LR(1) states 1 and 2 share the items of LR(0) state 2.
    j.key("lr1Cores").array();
    for (const grammar::lr1State& s : a.lr1.states)
        j.value(s.core);
    j.close();
    lookaheadTablesJson(j, a, rowsToo);
    (void)j.done();
}

void tableRowsJson(const grammar::analysis& a, grammar::lrClass table, std::size_t from,
                   std::size_t count, const jsonLine::writer& write) {
    jsonLine j(write);
    // The count is cut so that the sum cannot wrap: from 10 with a count of SIZE_MAX ends at
    // SIZE_MAX, where the plain sum would be 9. The writers below clip the end to the real states.
    const stateRange rows{from, from + std::min(count, SIZE_MAX - from)};
    // "from" is given back as asked, before clipping, so a reader can match the answer to its
    // request.
    j.object().key("rows").object().member("table", grammar::keyOf(table)).member("from", from);
    switch (table) {
    case grammar::lrClass::slr1:
        statesJson(j, a, rows);
        cellsJson(j, a, a.slr.cells, rows);
        break;
    case grammar::lrClass::lalr1:
        lalrRowsJson(j, a, rows);
        break;
    case grammar::lrClass::lr1:
        if (a.lr1.complete)
            lr1RowsJson(j, a, rows);
        break;
    }
    // The SLR(1) cells of the same items, which a row is told apart from.
    const grammar::parseTable* own = grammar::tableFor(a, table);
    // An SLR(1) request has these cells already, and without a table of its own a class has no
    // rows to compare.
    if (table != grammar::lrClass::slr1 && own != nullptr) {
        std::vector<std::size_t> cores = statesIn(rows, own->states);
        // LR(1) numbers must be turned into their LR(0) states before they can index the SLR(1)
        // table; LALR(1) numbers are those already.
        if (table == grammar::lrClass::lr1)
            std::transform(cores.begin(), cores.end(), cores.begin(),
                           [&](std::size_t k) { return a.lr1.states[k].core; });
        // Several LR(1) states can share a core, and unique drops only equal neighbours, so
        // sorting comes first: 4, 2, 4 becomes 2, 4.
        std::sort(cores.begin(), cores.end());
        cores.erase(std::unique(cores.begin(), cores.end()), cores.end());
        j.key("slr1").object();
        cellsJson(j, a, a.slr.cells, cores);
        j.close();
    }
    (void)j.done();
}

std::string runsJson(const grammar::analysis& a, const labRuns& runs) {
    jsonLine j;
    j.object().key("runs").object();
    // Opens the parser's object and leaves it open, so that the loop below can add "resolved" to
    // the shift-reduce parse before closing it.
    const auto run = [&](const char* name, const outcome& o) {
        j.key(name).object();
        // The first outcome that applies is written: an output, then a loop, then a stop, and a
        // refusal last. A loop gives its "stops" text as well, after the closed "loops" object.
        if (o.output) {
            j.member("output", *o.output);
        } else if (o.loops) {
            j.key("loops").object().member("moves", o.loops->moves);
            j.member("state", o.loops->state);
            j.member("terminal", a.rules.shortNameOf(o.loops->terminal));
            j.member("production", grammar::productionText(
                                       a.rules, static_cast<std::size_t>(o.loops->production)));
            j.close().member("stops", o.stops);
        } else if (!o.stops.empty()) {
            j.member("stops", o.stops);
        } else {
            j.member("refused", o.refused);
        }
        // Apart from the cases above: where the place of the stop is known, it is added beside
        // whichever member was written.
        if (o.stop) {
            const grammar::symbol found = o.stop->what.found;
            j.key("stop").object().member("byte", o.stop->at.from);
            j.member("lexeme", o.stop->at.index);
            j.member("found", a.rules.isTerminal(found) ? a.rules.shortNameOf(found) : "error");
            j.key("expected").array();
            // The expected terminals are a set, unpacked by asking for each terminal in turn, so
            // they come out in symbol order.
            for (grammar::symbol t = 0; t < a.rules.terminalCount(); ++t)
                if (grammar::holds(o.stop->what.expected, t))
                    j.value(a.rules.shortNameOf(t));
            j.close().close();
        }
    };
    // In the order the runs' JSON has always had; the shift-reduce parse
    // with the conflicts its table resolved.
    for (const std::string_view key : {"descent", "ll1", "walk", "shift"}) {
        // The search result is used without a check, so each key in the list above must have its
        // row in techniques.
        const techniqueRow& t =
            *std::find_if(techniques.begin(), techniques.end(),
                          [&](const techniqueRow& row) { return row.key == key; });
        const outcome& o = runs.*t.result;
        run(t.key, o);
        // A refused parse has no "resolved" member, while one that ran with nothing resolved has
        // an empty array.
        if (t.result == &labRuns::shift && o.refused.empty()) {
            j.key("resolved").array();
            for (const cell& c : runs.resolved)
                j.object()
                    .member("state", c.first)
                    .member("terminal", a.rules.shortNameOf(c.second))
                    .close();
            j.close();
        }
        j.close();
    }
    j.member("table", grammar::keyOf(runs.table));
    generalJson(j, a, runs.general);
    return j.done();
}

}  // namespace exprlab
