/*
 * Builds the LR(1) states and turns them into parse tables. lr1Of starts from the kernel of S' ->
 * . start followed by the end of the text, closes each new kernel, notes the LR(0) state it
 * matches and follows its moves until no new kernel turns up or the limit is met. lr1TableOf reads
 * those states as they are, while lalrTableOf folds their lookaheads back onto the noted LR(0)
 * states, so it needs the same lr0 that lr1Of was given.
 */
#include "grammar/lr1.h"

#include <algorithm>
#include <map>
#include <utility>

namespace grammar {

namespace {

using kernel = std::vector<std::pair<item, termSet>>;

// The closure of a kernel: an item with the dot before B brings in B's
// productions, each to be followed by FIRST of what follows B, and by the
// item's own lookahead where that can vanish; to a fixpoint, as lookaheads
// grow.
lr1State closureOf(const grammar& g, const grammarSets& sets, const itemIndex& at,
                   const kernel& k) {
    // Inserting into a std::map leaves iterators and references valid, so the loop can add items
    // while walking them; the map's order also makes the state's items ascending.
    std::map<item, termSet> items(k.begin(), k.end());
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [i, lookahead] : items) {
            const symbol b = afterDot(g, at, i);
            if (b == noSymbol || isTerminal(b))
                continue;
            const production& p = g.productions[at.productionOf(i)];
            termSet follows = 0;
            if (firstOfRest(sets, p.rhs, static_cast<std::size_t>(at.dotOf(i)) + 1, follows))
                follows |= lookahead;
            for (std::size_t q = 0; q < g.productions.size(); ++q) {
                if (g.productions[q].lhs != b)
                    continue;
                termSet& held = items[at.first(q)];
                // This test must precede the merge: once held has the new bits, nothing looks new
                // and the rounds would stop too early.
                grew = grew || (follows & ~held) != 0;
                held |= follows;
            }
        }
    }
    lr1State s;
    for (const auto& [i, lookahead] : items) {
        s.items.push_back(i);
        s.lookahead.push_back(lookahead);
    }
    return s;
}

// The LR(0) state whose kernel is that of an LR(1) kernel.
std::size_t coreOf(const lr0Collection& lr0, const kernel& k) {
    // Lookaheads are left out, so several LR(1) states can share a core. A kernel missing from an
    // lr0 cut at its limit would come back as 0, the start state's number, hence the need for a
    // complete one.
    seq<item> items;
    std::for_each(k.begin(), k.end(), [&](const auto& entry) { items.push_back(entry.first); });
    const auto* found = std::find_if(lr0.states.begin(), lr0.states.end(),
                                     [&](const lr0State& s) { return s.kernel == items; });
    return found == lr0.states.end() ? 0 : static_cast<std::size_t>(found - lr0.states.begin());
}

}  // namespace

lr1Collection lr1Of(const grammar& g, const grammarSets& sets, const lr0Collection& lr0,
                    std::size_t limit) {
    const itemIndex at(g);
    lr1Collection c;
    c.symbols = static_cast<std::size_t>(g.symbolCnt());
    // Keyed by items and lookaheads together: the same items with other lookaheads make another
    // state.
    std::map<kernel, std::int32_t> found;
    const auto stateOf = [&](const kernel& k) -> std::int32_t {
        if (const auto known = found.find(k); known != found.end())
            return known->second;
        if (c.states.size() == limit) {
            c.complete = false;
            return -1;
        }
        lr1State s = closureOf(g, sets, at, k);
        s.core = coreOf(lr0, k);
        c.states.push_back(std::move(s));
        c.next.resize(c.states.size() * c.symbols, -1);
        found.emplace(k, static_cast<std::int32_t>(c.states.size() - 1));
        return static_cast<std::int32_t>(c.states.size() - 1);
    };
    stateOf({{at.first(0), only(lexer::termEnd)}});
    for (std::size_t k = 0; k < c.states.size() && c.complete; ++k)
        for (symbol x = 0; x < g.symbolCnt(); ++x) {
            kernel moved;
            for (std::size_t j = 0; j < c.states[k].items.size(); ++j)
                if (afterDot(g, at, c.states[k].items[j]) == x)
                    moved.emplace_back(c.states[k].items[j] + 1, c.states[k].lookahead[j]);
            // C++17 evaluates the right side first, so stateOf has already resized c.next when it
            // is indexed here.
            if (!moved.empty())
                c.next[k * c.symbols + static_cast<std::size_t>(x)] = stateOf(moved);
        }
    return c;
}

parseTable lr1TableOf(const grammar& g, const lr1Collection& c) {
    return tableOf(
        g, c.states.size(), [&](std::size_t k) -> const seq<item>& { return c.states[k].items; },
        [&](std::size_t k, symbol x) { return c.go(k, x); },
        [&](std::size_t k, std::size_t j) { return c.states[k].lookahead[j]; });
}

parseTable lalrTableOf(const grammar& g, const lr0Collection& lr0, const lr1Collection& lr1) {
    std::vector<std::vector<termSet>> lookahead(lr0.states.size());
    for (std::size_t s = 0; s < lr0.states.size(); ++s)
        lookahead[s].assign(lr0.states[s].items.size(), 0);
    // If one state has A -> c . on a and B -> c . on b, and another with the same core has them
    // swapped, the union reduces both on a and on b: conflicts the LR(1) table does not have.
    for (const lr1State& s : lr1.states) {
        const seq<item>& core = lr0.states[s.core].items;
        for (std::size_t j = 0; j < s.items.size(); ++j)
            lookahead[s.core][core.find(s.items[j])] |= s.lookahead[j];
    }
    return tableOf(
        g, lr0.states.size(),
        [&](std::size_t k) -> const seq<item>& { return lr0.states[k].items; },
        [&](std::size_t k, symbol x) { return lr0.go(k, x); },
        [&](std::size_t k, std::size_t j) { return lookahead[k][j]; });
}

}  // namespace grammar
