#include "grammar/analysis.h"

#include "grammar/limits.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace grammar {

namespace {

// A resolution made in a state dropped after it takes no part.
void forgetDropped(std::vector<precedenceChoice>& choices,
                   const std::vector<std::size_t>& dropped) {
    choices.erase(std::remove_if(choices.begin(), choices.end(),
                                 [&](const precedenceChoice& c) {
                                     return std::binary_search(dropped.begin(), dropped.end(),
                                                               c.state);
                                 }),
                  choices.end());
}

// Why a way of so many lexemes (-1: none) gives no example.
missing missingFor(std::int32_t lexemes) {
    if (lexemes < 0)
        return missing::noText;
    return lexemes > maxExampleLexemes ? missing::tooLong : missing::notFound;
}

// The cells in conflict of one class met so far, in the order the lab
// lists them: whether the next is still one it explains.
class explained {
  public:
    bool next() { return ++cells <= maxExplainedCells; }

  private:
    std::size_t cells = 0;
};

std::vector<ll1Conflict> ll1ConflictsOf(const analysis& a) {
    explained cap;
    std::vector<ll1Conflict> out;
    descentExamples examples(a.rules, a.props, a.selections);
    for (symbol n = a.rules.augmented(); n < a.rules.symbolCnt(); ++n)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            const std::vector<std::size_t>& cell = ll1Cell(a, n, t);
            if (cell.size() < 2)
                continue;
            ll1Conflict c{n, t, cell, std::nullopt, missing::nothing};
            if (!cap.next()) {
                c.why = missing::unexplained;
                out.push_back(c);
                continue;
            }
            c.example = examples.of(n, t);
            if (!c.example) {
                const std::int32_t before = examples.lexemesBefore(n);
                c.why = missingFor(before < 0 ? -1 : before + (t != lexer::termEnd ? 1 : 0));
            }
            out.push_back(c);
        }
    return out;
}

// The LR(0) automaton's own table: a complete item reduces whatever comes.
parseTable lr0TableOf(const grammar& g, const lr0Collection& c) {
    const termSet every = g.terminalCount() == maxTerminals
                              ? ~termSet{0}
                              : (termSet{1} << static_cast<std::uint32_t>(g.terminalCount())) - 1;
    return tableOf(
        g, c.states.size(), [&](std::size_t k) -> const seq<item>& { return c.states[k].items; },
        [&](std::size_t k, symbol x) { return c.go(k, x); },
        [&](std::size_t /*k*/, std::size_t /*j*/) { return every; });
}

// The ways of an automaton to each of its states, with fewest lexemes.
struct way {
    const paths* ways;
    std::size_t state;
    std::int32_t length() const { return ways->length[state]; }
};

// Whether the path to a state, then t, leads a parse of the table into the
// cell: one parse along the path's own derivations first, then any.
std::optional<terminals> intoCell(const analysis& a, const parseTable& table, const way& w,
                                  symbol t, std::size_t state) {
    std::optional<terminals> text = pathText(a.props, *w.ways, w.state);
    if (!text)
        return std::nullopt;
    const std::size_t at = text->size();
    if (t != lexer::termEnd)
        text->push_back(t);
    if (text->size() > static_cast<std::size_t>(maxExampleLexemes))
        return std::nullopt;
    if (spellsIntoCell(a.rules, a.props, table, pathSymbols(*w.ways, w.state), t, state) ||
        reachesCell(a.rules, table, *text, state, at))
        return text;
    return std::nullopt;
}

// The ways that may lead into cell (state, t) of a table, shortest first:
// the paths to the LR(1) states that have an action on t, those of LR(1)
// states of that core where the table's states are the LR(0) ones; then
// the path to the state in the table's own automaton.
std::vector<way> candidates(const analysis& a, const paths& lr1Ways,
                            const std::vector<std::vector<std::size_t>>& byCore, std::size_t state,
                            symbol t, bool lr0States, const std::optional<way>& own) {
    std::vector<way> out;
    const auto add = [&](std::size_t k) {
        if (!a.lr1Table.cells.at(k, t).empty() && lr1Ways.length[k] >= 0)
            out.push_back({&lr1Ways, k});
    };
    if (!lr0States)
        add(state);
    else
        std::for_each(byCore[state].begin(), byCore[state].end(), add);
    std::stable_sort(out.begin(), out.end(),
                     [](const way& x, const way& y) { return x.length() < y.length(); });
    if (out.size() > waysTried)
        out.resize(waysTried);
    if (own)
        out.push_back(*own);
    return out;
}

// The LR(1) states of each LR(0) state's items.
std::vector<std::vector<std::size_t>> byCore(const analysis& a) {
    std::vector<std::vector<std::size_t>> out(a.lr0.states.size());
    for (std::size_t k = 0; k < a.lr1.states.size(); ++k)
        out[a.lr1.states[k].core].push_back(k);
    return out;
}

// The shortest text found that leads a parse of the table into cell
// (state, t).
// ownWays, where given, is tried last.
std::optional<terminals> exampleInto(const analysis& a, const parseTable& table,
                                     const paths& lr1Ways,
                                     const std::vector<std::vector<std::size_t>>& cores,
                                     const paths* ownWays, std::size_t state, symbol t,
                                     bool lr0States) {
    std::optional<terminals> example;
    const std::optional<way> own =
        ownWays != nullptr ? std::optional(way{ownWays, state}) : std::nullopt;
    for (const way& w : candidates(a, lr1Ways, cores, state, t, lr0States, own)) {
        if (example && w.length() + (t != lexer::termEnd ? 1 : 0) >=
                           static_cast<std::int32_t>(example->size()))
            continue;
        if (std::optional<terminals> text = intoCell(a, table, w, t, state))
            example = std::move(text);
    }
    return example;
}

// The items of LR(0) state k that bring an action on t.
std::vector<std::size_t> itemsBehind(const analysis& a, std::size_t k, symbol t, const action& x) {
    const seq<item>& items = a.lr0.states[k].items;
    std::vector<std::size_t> out;
    for (std::size_t j = 0; j < items.size(); ++j) {
        const symbol next = a.items.after(items[j]);
        const std::size_t p = a.items.productionOf(items[j]);
        if (x.kind == actionKind::shift
                ? next == t
                : next == noSymbol && p == static_cast<std::size_t>(x.target))
            out.push_back(j);
    }
    return out;
}

cellConflict conflictAt(const analysis& a, const parseTable& table, std::size_t k, symbol t,
                        bool lr0States) {
    const seq<action>& cell = table.at(k, t);
    cellConflict c{};
    c.state = k;
    c.terminal = t;
    c.actions.assign(cell.begin(), cell.end());
    const bool shifts = std::any_of(c.actions.begin(), c.actions.end(),
                                    [](const action& x) { return x.kind == actionKind::shift; });
    c.kind = shifts ? conflictKind::shiftReduce : conflictKind::reduceReduce;
    const std::size_t core = lr0States ? k : a.lr1.states[k].core;
    for (const action& x : c.actions)
        c.items.push_back(itemsBehind(a, core, t, x));
    return c;
}

std::vector<cellConflict> cellConflictsOf(const analysis& a, const parseTable& table,
                                          const paths& lr1Ways, const paths& ownWays,
                                          bool lr0States) {
    explained cap;
    const std::vector<std::vector<std::size_t>> cores = byCore(a);
    std::vector<cellConflict> out;
    for (std::size_t k = 0; k < table.states; ++k)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            if (!table.conflicts(k, t))
                continue;
            cellConflict c = conflictAt(a, table, k, t, lr0States);
            if (!cap.next()) {
                c.why = missing::unexplained;
                out.push_back(c);
                continue;
            }
            c.example = exampleInto(a, table, lr1Ways, cores, &ownWays, k, t, lr0States);
            if (!c.example)
                c.why = missingFor(
                    ownWays.length[k] < 0 ? -1 : ownWays.length[k] + (t != lexer::termEnd ? 1 : 0));
            out.push_back(c);
        }
    return out;
}

// An LR(0) state in conflict, and the shortest text found that leads the
// shift-reduce parse, which runs on the SLR(1) table, into it with some
// terminal next, or at the end of the text (of texts alike long, one that a
// sentence can go on with first); else the way the LR(0) automaton itself
// goes, which then needs a lexeme the SLR(1) table has no action for.
std::vector<lr0Conflict> lr0ConflictsOf(const analysis& a, const paths& lr1Ways,
                                        const paths& ways) {
    explained cap;
    const std::vector<std::vector<std::size_t>> cores = byCore(a);
    const parseTable lr0Table = lr0TableOf(a.rules, a.lr0);
    const itemIndex& at = a.items;
    std::vector<lr0Conflict> out;
    for (std::size_t k = 0; k < a.lr0.states.size(); ++k) {
        if (!lr0InConflict(a.rules, at, a.lr0.states[k].items))
            continue;
        if (!cap.next()) {
            out.push_back({k, std::nullopt, missing::unexplained});
            continue;
        }
        std::optional<terminals> example;
        for (const paths* own : {static_cast<const paths*>(nullptr), &ways})
            for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
                // The text may end there: the parse stands in the state all
                // the same, whatever it does next.
                if (t != lexer::termEnd && a.slr.cells.at(k, t).empty())
                    continue;
                std::optional<terminals> text =
                    exampleInto(a, a.slr.cells, lr1Ways, cores, own, k, t, true);
                if (text && (!example || text->size() < example->size()))
                    example = std::move(text);
            }
        if (!example)
            example = intoCell(a, lr0Table, {&ways, k}, lexer::termEnd, k);
        out.push_back({k, example, example ? missing::nothing : missingFor(ways.length[k])});
    }
    return out;
}

// The shift in a cell, and whether the precedences say to keep it over a
// reduction, to keep the reduction, or neither.
enum class winner : std::uint8_t { undecided, shift, reduce, neither };

winner compare(const grammar& g, symbol t, std::size_t production) {
    const precedence byTerminal = g.precedenceOf(t);
    const precedence byProduction = g.productionPrecedence(production);
    if (byTerminal.level == 0 || byProduction.level == 0)
        return winner::undecided;
    if (byProduction.level != byTerminal.level)
        return byProduction.level > byTerminal.level ? winner::reduce : winner::shift;
    switch (byTerminal.assoc) {
    case associativity::left:
        return winner::reduce;
    case associativity::right:
        return winner::shift;
    default:
        return winner::neither;
    }
}

paths waysOf(const analysis& a, std::size_t states,
             const std::function<std::int32_t(std::size_t, symbol)>& go) {
    return pathsOf(a.rules, a.props, states, go);
}

// A table made, its conflicts resolved by the declared precedences and the
// states that leaves no way into dropped, as every table's are.
void resolved(const grammar& g, lrTable& t, parseTable cells) {
    t.cells = std::move(cells);
    t.precedence = resolveByPrecedence(g, t.cells);
    t.dropped = dropUnreached(t.cells);
    forgetDropped(t.precedence, t.dropped);
}

// The LALR(1) and canonical LR(1) tables.
void lookaheadTables(analysis& a) {
    const grammar& g = a.rules;
    const lookaheads la(g, a.sets);
    a.lalrKernels = lalrKernelsOf(g, la, a.lr0);
    a.lalrAhead.reserve(a.lr0.states.size());
    for (std::size_t k = 0; k < a.lr0.states.size(); ++k)
        a.lalrAhead.push_back(la.of(a.lr0.states[k], a.lalrKernels[k]));
    resolved(g, a.lalr, lalrTableOf(g, la, a.lr0, a.lalrKernels));
    a.lr1 = lr1Of(g, la, a.lr0, maxLr1States);
    if (a.lr1.complete)
        resolved(g, a.lr1Table, lr1TableOf(g, la, a.lr0, a.lr1));
    else
        a.lr1Refused = "its canonical collection has more than " + std::to_string(maxLr1States) +
                       " states, the most the lab builds";
}

// Everything beyond what the runs need: the classes' conflicts and their
// examples.
void classify(analysis& a) {
    a.ll1 = ll1ConflictsOf(a);
    const paths lr0Ways =
        waysOf(a, a.lr0.states.size(), [&](std::size_t k, symbol x) { return a.lr0.go(k, x); });
    const paths lr1Ways =
        waysOf(a, a.lr1.states.size(), [&](std::size_t k, symbol x) { return a.lr1.go(k, x); });
    a.lr0Conflicts = lr0ConflictsOf(a, lr1Ways, lr0Ways);
    for (const lrClassRow& row : lrClasses) {
        // The canonical LR(1) table has states of its own; the others, the
        // LR(0) automaton's.
        const bool lr0States = row.of != lrClass::lr1;
        if (lr0States || a.lr1.complete)
            (a.*row.table).conflicts = cellConflictsOf(a, (a.*row.table).cells, lr1Ways,
                                                       lr0States ? lr0Ways : lr1Ways, lr0States);
    }
}

}  // namespace

std::vector<precedenceChoice> resolveByPrecedence(const grammar& g, parseTable& table) {
    std::vector<precedenceChoice> out;
    if (g.declared.empty())
        return out;
    for (std::size_t k = 0; k < table.states; ++k)
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            seq<action>& cell = table.cells[k * table.terminals + static_cast<std::size_t>(t)];
            if (cell.size() < 2)
                continue;
            const std::vector<action> before(cell.begin(), cell.end());
            const auto shiftAt = static_cast<std::size_t>(
                std::find_if(before.begin(), before.end(),
                             [](const action& a) { return a.kind == actionKind::shift; }) -
                before.begin());
            std::vector<bool> keep(before.size(), true);
            std::size_t by = 0;
            for (std::size_t i = 0; i < before.size() && shiftAt < before.size() && keep[shiftAt];
                 ++i) {
                if (before[i].kind != actionKind::reduce)
                    continue;
                const winner w = compare(g, t, static_cast<std::size_t>(before[i].target));
                keep[i] = w == winner::undecided || w == winner::reduce;
                keep[shiftAt] = w == winner::undecided || w == winner::shift;
                by = w == winner::undecided ? by : static_cast<std::size_t>(before[i].target);
            }
            seq<action> cleaned;
            for (std::size_t i = 0; i < before.size(); ++i)
                if (keep[i])
                    cleaned.push_back(before[i]);
            if (cleaned.size() == before.size())
                continue;
            cell = cleaned;
            if (cell.size() <= 1)
                out.push_back({k, t, before,
                               cell.empty() ? std::nullopt : std::optional<action>(cell[0]), by});
        }
    return out;
}

std::vector<std::size_t> dropUnreached(parseTable& table) {
    if (table.states == 0)
        return {};
    std::vector<bool> reached(table.states, false);
    std::vector<std::size_t> todo{0};
    reached[0] = true;
    const auto reach = [&](std::int32_t to) {
        if (to >= 0 && !reached[static_cast<std::size_t>(to)]) {
            reached[static_cast<std::size_t>(to)] = true;
            todo.push_back(static_cast<std::size_t>(to));
        }
    };
    while (!todo.empty()) {
        const std::size_t k = todo.back();
        todo.pop_back();
        for (std::size_t t = 0; t < table.terminals; ++t)
            for (const action& a : table.at(k, static_cast<symbol>(t)))
                if (a.kind == actionKind::shift)
                    reach(a.target);
        for (std::size_t n = 0; n < table.nonterminals; ++n)
            reach(table.go(k, n));
    }
    std::vector<std::size_t> dropped;
    for (std::size_t k = 0; k < table.states; ++k) {
        if (reached[k])
            continue;
        dropped.push_back(k);
        for (std::size_t t = 0; t < table.terminals; ++t)
            table.cells[k * table.terminals + t].clear();
        for (std::size_t n = 0; n < table.nonterminals; ++n)
            table.gotos[k * table.nonterminals + n] = -1;
    }
    return dropped;
}

analysed analyse(const grammar& g, depth made) {
    analysis a;
    a.rules = g;
    a.items = itemIndex(g);
    a.derivedLexer = lexicon(g);
    a.sets = setsOf(g);
    a.props = propertiesOf(g, a.sets);
    for (std::size_t p = 0; p < g.productions.size(); ++p)
        a.selections.push_back(selectionOf(g, a.sets, p));
    for (symbol n = g.augmented(); n < g.symbolCnt(); ++n)
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            const auto& all = g.alternativesOf(n);
            std::copy_if(all.begin(), all.end(), std::back_inserter(a.ll1Table.emplace_back()),
                         [&](std::size_t p) { return holds(a.selections[p], t); });
        }
    a.lr0 = lr0Of(g, maxLr1States);
    if (!a.lr0.complete)
        return {std::nullopt, "the canonical LR(0) collection of this grammar has more than " +
                                  std::to_string(maxLr1States) +
                                  " states, the most the lab builds"};
    resolved(g, a.slr, slrTableOf(g, a.lr0, a.sets));
    if (made != depth::runs)
        lookaheadTables(a);
    if (made == depth::everything)
        classify(a);
    return {std::move(a), ""};
}

const std::vector<std::size_t>& ll1Cell(const analysis& a, symbol n, symbol t) {
    return a
        .ll1Table[a.rules.nonterminalIndex(n) * static_cast<std::size_t>(a.rules.terminalCount()) +
                  static_cast<std::size_t>(t)];
}

const parseTable* tableFor(const analysis& a, lrClass c) {
    const parseTable& cells = (a.*rowOf(c).table).cells;
    return cells.states > 0 ? &cells : nullptr;
}

}  // namespace grammar
