#include "grammar/sets/properties.h"

#include "grammar/limits.h"
#include "grammar/sets/fixpoint.h"


#include <algorithm>
#include <functional>
#include <numeric>

namespace grammar {

namespace {

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// A symbol is productive once one of its productions has only productive
// symbols; the shortest text comes with it, in lexemes.
void shortestTexts(const grammar& g, properties& p) {
    const std::size_t n = at(g.symbolCnt());
    p.shortest.assign(n, -1);
    p.shortestBy.assign(n, -1);
    for (symbol t = 0; t < g.terminalCount(); ++t)
        p.shortest[at(t)] = t == lexer::termEnd ? 0 : 1;
    // A shortest text's tree repeats no nonterminal from its root to a leaf,
    // so that a round for each nonterminal finds every one; a length may
    // shrink in rounds after that, never more often than there are lexemes.
    untilStill(n * n + n, [&] {
        bool grew = false;
        for (std::size_t k = 0; k < g.productions.size(); ++k) {
            const production& by = g.productions[k];
            const std::int32_t length =
                std::accumulate(by.rhs.begin(), by.rhs.end(), 0, [&](std::int32_t sum, symbol s) {
                    return sum < 0 || p.shortest[at(s)] < 0 ? -1
                                                            : lexemesPlus(sum, p.shortest[at(s)]);
                });
            std::int32_t& best = p.shortest[at(by.lhs)];
            if (length >= 0 && (best < 0 || length < best)) {
                best = length;
                p.shortestBy[at(by.lhs)] = static_cast<std::int32_t>(k);
                grew = true;
            }
        }
        return grew;
    });
    p.productive.assign(n, false);
    for (std::size_t s = 0; s < n; ++s)
        p.productive[s] = p.shortest[s] >= 0;
}

// Each symbol's shortest text that the lab writes out, from those of the
// symbols of its production; the productions that give them never lead
// back to a symbol not yet written.
void writeShortestTexts(const grammar& g, properties& p) {
    const std::size_t n = at(g.symbolCnt());
    p.texts.assign(n, {});
    std::vector<bool> written(n, false);
    const std::function<void(symbol)> write = [&](symbol s) {
        if (written[at(s)])
            return;
        written[at(s)] = true;
        if (g.isTerminal(s)) {
            if (s != lexer::termEnd)
                p.texts[at(s)].push_back(s);
            return;
        }
        const production& by = g.productions[at(p.shortestBy[at(s)])];
        std::vector<symbol> text;
        for (const symbol x : by.rhs) {
            write(x);
            text.insert(text.end(), p.texts[at(x)].begin(), p.texts[at(x)].end());
        }
        p.texts[at(s)] = std::move(text);
    };
    for (symbol s = 0; s < g.symbolCnt(); ++s)
        if (p.shortest[at(s)] >= 0 && p.shortest[at(s)] <= maxExampleLexemes)
            write(s);
}

void reachability(const grammar& g, properties& p) {
    p.reachable.assign(at(g.symbolCnt()), false);
    std::vector<symbol> todo{g.augmented()};
    p.reachable[at(g.augmented())] = true;
    while (!todo.empty()) {
        const symbol a = todo.back();
        todo.pop_back();
        for (const production& by : g.productions)
            if (by.lhs == a)
                for (const symbol s : by.rhs)
                    if (!p.reachable[at(s)]) {
                        p.reachable[at(s)] = true;
                        todo.push_back(s);
                    }
    }
}

// An arc A -> B through production k: B stands on k's right side, A on its
// left, with only nullable symbols before B (and after it, for cycles of
// derivation).
struct arc {
    symbol to;
    std::size_t production;
};

// Which productions a search for cycles goes through: all of them; those
// a run can enter, their left side reached from the start; or those that
// can take part in a sentence, every symbol of theirs deriving a text too.
enum class through : std::uint8_t { all, reached, useful };

std::vector<std::vector<arc>> arcsOf(const grammar& g, const grammarSets& sets, const properties& p,
                                     bool bothSides, through which) {
    std::vector<std::vector<arc>> arcs(at(g.symbolCnt()));
    for (std::size_t k = 0; k < g.productions.size(); ++k) {
        const production& by = g.productions[k];
        const bool reached = p.reachable[at(by.lhs)];
        const bool useful = reached && std::all_of(by.rhs.begin(), by.rhs.end(),
                                                   [&](symbol s) { return p.productive[at(s)]; });
        if ((which == through::reached && !reached) || (which == through::useful && !useful))
            continue;
        for (std::size_t i = 0; i < by.rhs.size(); ++i) {
            bool restVanishes = true;
            for (std::size_t j = i + 1; j < by.rhs.size(); ++j)
                restVanishes = restVanishes && sets.nullable[at(by.rhs[j])];
            if (!g.isTerminal(by.rhs[i]) && (!bothSides || restVanishes))
                arcs[at(by.lhs)].push_back({by.rhs[i], k});
            if (!sets.nullable[at(by.rhs[i])])
                break;
        }
    }
    return arcs;
}

// The nonterminals on some cycle, and the first cycle found from each
// nonterminal in the grammar's order: a path back to where it began.
void cycles(const grammar& g, const std::vector<std::vector<arc>>& arcs,
            std::vector<symbol>& onCycle, std::optional<cycle>& first) {
    for (symbol start = g.augmented(); start < g.symbolCnt(); ++start) {
        std::vector<bool> seen(arcs.size(), false);
        std::vector<arc> path;
        const std::function<bool(symbol)> search = [&](symbol a) {
            for (const arc& next : arcs[at(a)]) {
                path.push_back(next);
                if (next.to == start)
                    return true;
                if (!seen[at(next.to)]) {
                    seen[at(next.to)] = true;
                    if (search(next.to))
                        return true;
                }
                path.pop_back();
            }
            return false;
        };
        if (!search(start))
            continue;
        onCycle.push_back(start);
        if (first)
            continue;
        cycle c;
        symbol from = start;
        for (const arc& a : path) {
            c.productions.push_back(a.production);
            c.through.push_back(from);
            from = a.to;
        }
        first = c;
    }
}

}  // namespace

properties propertiesOf(const grammar& g, const grammarSets& sets) {
    properties p;
    shortestTexts(g, p);
    writeShortestTexts(g, p);
    reachability(g, p);
    std::optional<cycle> anyCycle;
    std::vector<symbol> found;
    cycles(g, arcsOf(g, sets, p, false, through::all), p.leftRecursive, anyCycle);
    cycles(g, arcsOf(g, sets, p, false, through::reached), found, p.leftCycle);
    cycles(g, arcsOf(g, sets, p, true, through::all), p.cyclic, anyCycle);
    found.clear();
    cycles(g, arcsOf(g, sets, p, true, through::useful), found, p.selfCycle);
    return p;
}

const std::vector<symbol>* shortestText(const properties& p, symbol s) {
    const auto x = at(s);
    return p.shortest[x] < 0 || p.shortest[x] > maxExampleLexemes ? nullptr : &p.texts[x];
}

}  // namespace grammar
