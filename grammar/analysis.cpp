#include "grammar/analysis.h"

#include "grammar/limits.h"

#include <algorithm>
#include <functional>

namespace grammar {

namespace {

std::vector<ll1Conflict> ll1ConflictsOf(const analysis& a) {
    std::vector<ll1Conflict> out;
    for (symbol n = a.rules.augmented(); n < a.rules.symbolCnt(); ++n)
        for (symbol t = 0; t < terminalCnt; ++t) {
            ll1Conflict c{n, t, {}, std::nullopt};
            for (const std::size_t p : a.rules.alternativesOf(n))
                if (holds(a.selections[p], t))
                    c.alternatives.push_back(p);
            if (c.alternatives.size() < 2)
                continue;
            c.example = descentExample(a.rules, a.selections, n, t);
            out.push_back(c);
        }
    return out;
}

// The LR(0) automaton's own table: a complete item reduces whatever comes.
parseTable lr0TableOf(const grammar& g, const lr0Collection& c) {
    return tableOf(
        g, c.states.size(), [&](std::size_t k) -> const seq<item>& { return c.states[k].items; },
        [&](std::size_t k, symbol x) { return c.go(k, x); },
        [](std::size_t /*k*/, std::size_t /*j*/) { return (termSet{1} << terminalCnt) - 1; });
}

std::vector<lr0Conflict> lr0ConflictsOf(const analysis& a) {
    const paths ways = pathsOf(a.rules, a.props, a.lr0.states.size(),
                               [&](std::size_t k, symbol x) { return a.lr0.go(k, x); });
    const parseTable table = lr0TableOf(a.rules, a.lr0);
    std::vector<lr0Conflict> out;
    for (std::size_t k = 0; k < a.lr0.states.size(); ++k) {
        if (!lr0InConflict(a.rules, a.lr0.states[k].items))
            continue;
        std::optional<terminals> text = pathText(a.rules, a.props, ways, k);
        if (text && !reachesCell(a.rules, table, *text, k, text->size()))
            text.reset();
        out.push_back({k, text});
    }
    return out;
}

// Texts that may lead into cell (state, t) of a table, shortest first: the
// paths to the LR(1) states that have an action on t, with t after them,
// those of LR(1) states of that core where the table's states are the
// LR(0) ones; then the path to the state in the table's own automaton.
std::vector<terminals> candidates(const analysis& a, const paths& lr1Ways, std::size_t state,
                                  symbol t, bool lr0States, const std::optional<terminals>& own) {
    std::vector<terminals> out;
    const auto withT = [&](terminals text) {
        if (t != lexer::termEnd)
            text.push_back(t);
        return text;
    };
    for (std::size_t k = 0; k < a.lr1.states.size(); ++k) {
        const bool same = lr0States ? a.lr1.states[k].core == state : k == state;
        if (!same || a.lr1Table.at(k, t).empty())
            continue;
        if (const std::optional<terminals> text = pathText(a.rules, a.props, lr1Ways, k))
            out.push_back(withT(*text));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const terminals& x, const terminals& y) { return x.size() < y.size(); });
    // The shortest few are enough: the paths of many states of one core
    // differ in their lookaheads, rarely in their length.
    constexpr std::size_t tried = 8;
    if (out.size() > tried)
        out.resize(tried);
    if (own)
        out.push_back(withT(*own));
    return out;
}

std::vector<cellConflict> cellConflictsOf(const analysis& a, const parseTable& table,
                                          const paths& lr1Ways, const paths& ownWays,
                                          bool lr0States) {
    std::vector<cellConflict> out;
    for (std::size_t k = 0; k < table.states; ++k)
        for (symbol t = 0; t < terminalCnt; ++t) {
            if (!table.conflicts(k, t))
                continue;
            const seq<action>& cell = table.at(k, t);
            cellConflict c{k, t, {cell.begin(), cell.end()}, std::nullopt};
            const std::optional<terminals> own = pathText(a.rules, a.props, ownWays, k);
            for (const terminals& text : candidates(a, lr1Ways, k, t, lr0States, own))
                if (reachesCell(a.rules, table, text, k, text.size() - (t != lexer::termEnd)))
                    if (!c.example || text.size() < c.example->size())
                        c.example = text;
            out.push_back(c);
        }
    return out;
}

}  // namespace

analysed analyse(const grammar& g) {
    analysis a;
    a.rules = g;
    a.sets = setsOf(g);
    a.props = propertiesOf(g, a.sets);
    for (std::size_t p = 0; p < g.productions.size(); ++p)
        a.selections.push_back(selectionOf(g, a.sets, p));
    a.lr0 = lr0Of(g, maxLr1States);
    if (a.lr0.complete)
        a.lr1 = lr1Of(g, a.sets, a.lr0, maxLr1States);
    if (!a.lr0.complete || !a.lr1.complete)
        return {std::nullopt, "the canonical LR(1) collection of this grammar has more than " +
                                  std::to_string(maxLr1States) +
                                  " states, the most the lab builds"};
    a.ll1 = ll1ConflictsOf(a);
    a.lr0Conflicts = lr0ConflictsOf(a);
    a.slr = slrTableOf(g, a.lr0, a.sets);
    a.lr1Table = lr1TableOf(g, a.lr1);
    a.lalr = lalrTableOf(g, a.lr0, a.lr1);
    const paths lr0Ways = pathsOf(g, a.props, a.lr0.states.size(),
                                  [&](std::size_t k, symbol x) { return a.lr0.go(k, x); });
    const paths lr1Ways = pathsOf(g, a.props, a.lr1.states.size(),
                                  [&](std::size_t k, symbol x) { return a.lr1.go(k, x); });
    a.slrConflicts = cellConflictsOf(a, a.slr, lr1Ways, lr0Ways, true);
    a.lalrConflicts = cellConflictsOf(a, a.lalr, lr1Ways, lr0Ways, true);
    a.lr1Conflicts = cellConflictsOf(a, a.lr1Table, lr1Ways, lr1Ways, false);
    return {std::move(a), ""};
}

}  // namespace grammar
