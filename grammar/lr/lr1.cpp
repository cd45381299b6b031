/*
 * Builds LR(1) and LALR(1) parse tables over one LR(0) collection by giving the items of its
 * states sets of lookahead terminals. A state is kept as an LR(0) core and the lookaheads of its
 * kernel items alone; those of the closure are worked out from them when a state is expanded,
 * tabled or listed. lr1Of makes a state for each distinct kernel with its lookaheads, while
 * lalrKernelsOf keeps the LR(0) states and lets their lookaheads grow in place. The LR(0)
 * collection must be complete, and the same one must be passed throughout, since cores and kernel
 * places are indices into it.
 */
#include "grammar/lr/lr1.h"

#include "grammar/sets/fixpoint.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace grammar {

// Works out once per item what closures ask again and again: the terminals that can begin what
// follows the symbol after the dot, and whether all of that can vanish. For A -> x . B c, with c a
// terminal, first holds c and passes is false; for A -> x . B nothing follows, and passes is true.
lookaheads::lookaheads(const grammar& g, const grammarSets& sets)
    : g(g), at(g), first(static_cast<std::size_t>(at.count()), 0),
      passes(static_cast<std::size_t>(at.count()), false) {
    for (item i = 0; i < at.count(); ++i) {
        const std::size_t p = at.productionOf(i);
        const auto dot = static_cast<std::size_t>(at.dotOf(i));
        if (dot < g.productions[p].rhs.size())
            passes[static_cast<std::size_t>(i)] = firstOfRest(sets, g.productions[p].rhs, dot + 1,
                                                              first[static_cast<std::size_t>(i)]);
    }
}

// A kernel item is one whose dot has moved, or the augmented start's; the
// kernel's items come in the state's order.
std::vector<termSet> lookaheads::of(const lr0State& s, const std::vector<termSet>& kernel) const {
    // The result runs parallel to s.items, while the kernel argument runs parallel to s.kernel and
    // needs an entry for each kernel item, empty ones included.
    std::vector<termSet> out(s.items.size(), 0);
    std::vector<termSet> brought(static_cast<std::size_t>(g.nonterminalCnt()), 0);
    const auto isKernel = [&](item i) { return at.dotOf(i) > 0 || at.productionOf(i) == 0; };
    // A round that grows adds at least one terminal to one nonterminal's set, so there can be no
    // more such rounds than this.
    const std::size_t members = brought.size() * static_cast<std::size_t>(maxTerminals);
    untilStill(members, [&] {
        bool grew = false;
        std::size_t k = 0;
        for (std::size_t j = 0; j < s.items.size(); ++j) {
            const item i = s.items[j];
            // Whatever brings in a nonterminal brings in all its productions, so they share one
            // set. An item early in the order may read that set before a later item adds to it,
            // hence the repeated rounds.
            out[j] = isKernel(i)
                         ? kernel[k++]
                         : brought[g.nonterminalIndex(g.productions[at.productionOf(i)].lhs)];
            const symbol b = at.after(i);
            // An item without lookaheads is not in the LR(1) state, at least not yet, so it may
            // not pass on even its first set.
            if (out[j] == 0 || b == noSymbol || g.isTerminal(b))
                continue;
            termSet& into = brought[g.nonterminalIndex(b)];
            // With the end as lookahead, S -> . A b brings b to the productions of A, and S -> . A
            // brings them the end.
            const termSet more = first[static_cast<std::size_t>(i)] |
                                 (passes[static_cast<std::size_t>(i)] ? out[j] : 0);
            grew = grew || (more & ~into) != 0;
            into |= more;
        }
        return grew;
    });
    return out;
}

namespace {

// Where item j of a state goes: the state after its symbol, and the place
// of the moved item in that state's kernel.
struct move {
    std::size_t item;
    symbol on;
    std::int32_t to;
    std::size_t kernelAt;
};

std::vector<move> movesOf(const itemIndex& at, const lr0Collection& lr0, std::size_t k) {
    std::vector<move> out;
    const seq<item>& items = lr0.states[k].items;
    for (std::size_t j = 0; j < items.size(); ++j) {
        const symbol x = at.after(items[j]);
        if (x == noSymbol)
            continue;
        const std::int32_t to = lr0.go(k, x);
        const seq<item>& kernel = lr0.states[static_cast<std::size_t>(to)].kernel;
        // The moved item is numbered one higher and is known to be in the target's kernel, which
        // ascends, so the search finds its exact place.
        const item* place = std::lower_bound(kernel.begin(), kernel.end(), items[j] + 1);
        out.push_back({j, x, to, static_cast<std::size_t>(place - kernel.begin())});
    }
    // Puts the moves on one symbol side by side; lr1Of gathers a target's kernel from such a run.
    std::stable_sort(out.begin(), out.end(),
                     [](const move& a, const move& b) { return a.on < b.on; });
    return out;
}

// An LR(1) state by what it is: its kernel items that have lookaheads,
// each with them.
using stateKey = std::vector<std::pair<item, termSet>>;

struct keyHash {
    std::size_t operator()(const stateKey& k) const {
        std::uint64_t h = 1469598103934665603ULL;
        for (const auto& [i, lookahead] : k)
            h = ((h ^ static_cast<std::uint64_t>(i)) * 1099511628211ULL ^ lookahead) *
                1099511628211ULL;
        return static_cast<std::size_t>(h);
    }
};

// Items with an empty lookahead set are left out, so two kernels that differ only in such items
// count as one state, even over different cores.
stateKey keyOf(const lr0State& core, const std::vector<termSet>& kernel) {
    stateKey key;
    for (std::size_t k = 0; k < kernel.size(); ++k)
        if (kernel[k] != 0)
            key.emplace_back(core.kernel[k], kernel[k]);
    return key;
}

// The table of states over LR(0) cores, each state's lookaheads made from
// its kernel's when the builder comes to it.
parseTable tableOver(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                     std::size_t stateCnt, const auto& coreOf, const auto& kernelOf,
                     const auto& next) {
    // No state has this number, so the first question always computes. The lookaheads of one state
    // at a time are kept, which saves work when a state's items are asked for in a row.
    std::size_t made = stateCnt;
    std::vector<termSet> items;
    return tableOf(
        g, stateCnt, [&](std::size_t k) -> const seq<item>& { return lr0.states[coreOf(k)].items; },
        next,
        [&](std::size_t k, std::size_t j) {
            if (made != k) {
                items = la.of(lr0.states[coreOf(k)], kernelOf(k));
                made = k;
            }
            return items[j];
        },
        true);
}

}  // namespace

lr1Collection lr1Of(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                    std::size_t limit) {
    const itemIndex at(g);
    std::vector<std::vector<move>> moves(lr0.states.size());
    std::vector<bool> moved(lr0.states.size(), false);
    lr1Collection c;
    c.symbols = static_cast<std::size_t>(g.symbolCnt());
    std::unordered_map<stateKey, std::int32_t, keyHash> found;
    const auto stateOf = [&](std::size_t core, std::vector<termSet> kernel) {
        stateKey key = keyOf(lr0.states[core], kernel);
        if (const auto known = found.find(key); known != found.end())
            return known->second;
        // Checked only after the lookup, so a full collection still finds the states it has.
        if (c.states.size() == limit) {
            c.complete = false;
            return -1;
        }
        c.states.push_back({core, std::move(kernel)});
        c.next.resize(c.states.size() * c.symbols, -1);
        const auto k = static_cast<std::int32_t>(c.states.size() - 1);
        found.emplace(std::move(key), k);
        return k;
    };
    stateOf(0, {only(lexer::termEnd)});
    for (std::size_t k = 0; k < c.states.size() && c.complete; ++k) {
        const std::size_t core = c.states[k].core;
        if (!moved[core]) {
            moves[core] = movesOf(at, lr0, core);
            moved[core] = true;
        }
        // Held by value, as is the core: adding states below may move the elements of c.states.
        const std::vector<termSet> items = la.of(lr0.states[core], c.states[k].kernel);
        const std::vector<move>& list = moves[core];
        for (std::size_t m = 0; m < list.size() && c.complete;) {
            const symbol x = list[m].on;
            const auto to = static_cast<std::size_t>(list[m].to);
            std::vector<termSet> kernel(lr0.states[to].kernel.size(), 0);
            bool any = false;
            for (; m < list.size() && list[m].on == x; ++m) {
                kernel[list[m].kernelAt] |= items[list[m].item];
                any = any || items[list[m].item] != 0;
            }
            // A goto whose moved items all lack lookaheads leads nowhere and keeps its -1. The
            // right side of the assignment is evaluated first, so the element of c.next is taken
            // after stateOf has resized it.
            if (any)
                c.next[k * c.symbols + static_cast<std::size_t>(x)] =
                    stateOf(to, std::move(kernel));
        }
    }
    // A collection cut at the limit is emptied, so that no partial one is tabled; complete tells
    // it from a finished one.
    if (!c.complete) {
        c.states.clear();
        c.next.clear();
    }
    return c;
}

parseTable lr1TableOf(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                      const lr1Collection& c) {
    return tableOver(
        g, la, lr0, c.states.size(), [&](std::size_t k) { return c.states[k].core; },
        [&](std::size_t k) -> const std::vector<termSet>& { return c.states[k].kernel; },
        [&](std::size_t k, symbol x) { return c.go(k, x); });
}

// Each state's kernel lookaheads grow with what the gotos into it carry,
// and its items' with them, until nothing grows.
std::vector<std::vector<termSet>> lalrKernelsOf(const grammar& g, const lookaheads& la,
                                                const lr0Collection& lr0) {
    const itemIndex at(g);
    std::vector<std::vector<termSet>> kernels(lr0.states.size());
    for (std::size_t k = 0; k < lr0.states.size(); ++k)
        kernels[k].assign(lr0.states[k].kernel.size(), 0);
    kernels[0][0] = only(lexer::termEnd);
    std::vector<std::vector<move>> moves(lr0.states.size());
    std::vector<bool> moved(lr0.states.size(), false);
    std::vector<std::size_t> todo{0};
    std::vector<bool> queued(lr0.states.size(), false);
    queued[0] = true;
    // Each state queued again follows a kernel lookahead that grew, by a
    // terminal at least: no more than all of them can.
    const std::size_t members =
        std::accumulate(kernels.begin(), kernels.end(), std::size_t{0},
                        [](std::size_t n, const std::vector<termSet>& kernel) {
                            return n + kernel.size() * static_cast<std::size_t>(maxTerminals);
                        });
    for (std::size_t grown = 0; !todo.empty() && grown <= members;) {
        const std::size_t k = todo.back();
        todo.pop_back();
        // Cleared before the moves are followed, so that a state with a goto to itself can queue
        // itself again when its own kernel grows.
        queued[k] = false;
        if (!moved[k]) {
            moves[k] = movesOf(at, lr0, k);
            moved[k] = true;
        }
        const std::vector<termSet> items = la.of(lr0.states[k], kernels[k]);
        for (const move& m : moves[k]) {
            const auto to = static_cast<std::size_t>(m.to);
            termSet& into = kernels[to][m.kernelAt];
            // Only real growth counts and queues the target, which is what brings the loop to an
            // end.
            if ((items[m.item] & ~into) == 0)
                continue;
            into |= items[m.item];
            ++grown;
            if (!queued[to]) {
                queued[to] = true;
                todo.push_back(to);
            }
        }
    }
    return kernels;
}

// States keep their LR(0) numbers, so each is its own core and the gotos are those of the LR(0)
// collection.
parseTable lalrTableOf(const grammar& g, const lookaheads& la, const lr0Collection& lr0,
                       const std::vector<std::vector<termSet>>& kernels) {
    return tableOver(
        g, la, lr0, lr0.states.size(), [](std::size_t k) { return k; },
        [&](std::size_t k) -> const std::vector<termSet>& { return kernels[k]; },
        [&](std::size_t k, symbol x) { return lr0.go(k, x); });
}

namespace {

// Goes over the items twice, for the kernel and then for the rest, each in the state's order. With
// present set, items without lookaheads are dropped; ahead must run parallel to s.items.
std::vector<itemAhead> kernelFirst(const lr0State& s, const std::vector<termSet>& ahead,
                                   bool present) {
    std::vector<itemAhead> out;
    for (const bool kernel : {true, false})
        for (std::size_t j = 0; j < s.items.size(); ++j)
            if (s.kernel.contains(s.items[j]) == kernel && (!present || ahead[j] != 0))
                out.push_back({s.items[j], ahead[j]});
    return out;
}

}  // namespace

std::vector<itemAhead> lalrItemsOf(const lr0State& s, const std::vector<termSet>& ahead) {
    return kernelFirst(s, ahead, false);
}

// Leaves out items of the core that have no lookahead here, as they are not part of the LR(1)
// state; lalrItemsOf lists them all.
std::vector<itemAhead> lr1ItemsOf(const lookaheads& la, const lr0Collection& lr0,
                                  const lr1Collection& c, std::size_t k) {
    const lr0State& core = lr0.states[c.states[k].core];
    return kernelFirst(core, la.of(core, c.states[k].kernel), true);
}

}  // namespace grammar
