// The canonical collection of LR(0) item sets: an item is a production
// with a dot where the parse stands in it; a state is the closure of its
// kernel, the items a shift or a goto moved on; states are found breadth
// first from the closure of S' -> . start, each symbol in turn, the
// terminals first. Works in constant expressions.
#pragma once

#include "grammar/notation/grammar.h"

#include <cstdint>
#include <numeric>

namespace grammar {

using item = std::int32_t;

// Items numbered production by production, each production's dot positions
// in order: item i of production p is its dot at i - base[p]. What the
// loops ask of an item (its production, its dot, the symbol after it) is
// read from a row made once, and so is where each nonterminal's items
// begin.
struct itemIndex {
    seq<item> base;              // per production, and the number of items last
    seq<std::int32_t> producer;  // per item: its production
    seq<symbol> next;            // per item: the symbol after the dot, or noSymbol
    seq<seq<item>> starts;       // per nonterminal: its productions' first items

    constexpr itemIndex() = default;
    constexpr explicit itemIndex(const grammar& g) {
        base.push_back(0);
        starts.resize(static_cast<std::size_t>(g.nonterminalCnt()));
        for (std::size_t p = 0; p < g.productions.size(); ++p) {
            const production& by = g.productions[p];
            starts[g.nonterminalIndex(by.lhs)].push_back(base.back());
            for (std::size_t dot = 0; dot <= by.rhs.size(); ++dot) {
                producer.push_back(static_cast<std::int32_t>(p));
                next.push_back(dot < by.rhs.size() ? by.rhs[dot] : noSymbol);
            }
            base.push_back(base.back() + static_cast<item>(by.rhs.size()) + 1);
        }
    }
    constexpr item count() const { return base.back(); }
    constexpr std::size_t productionOf(item i) const {
        return static_cast<std::size_t>(producer[static_cast<std::size_t>(i)]);
    }
    constexpr std::int32_t dotOf(item i) const { return i - base[productionOf(i)]; }
    constexpr item first(std::size_t p) const { return base[p]; }
    constexpr symbol after(item i) const { return next[static_cast<std::size_t>(i)]; }
};

// The symbol after the dot, or noSymbol at the end of the production.
constexpr symbol afterDot(const grammar& /*g*/, const itemIndex& at, item i) {
    return at.after(i);
}

struct lr0State {
    seq<item> kernel;  // ascending
    seq<item> items;   // the closure, ascending
    std::uint64_t hash = 0;
};

struct lr0Collection {
    seq<lr0State> states;
    seq<std::int32_t> next;  // where state k goes on x: next[k * symbols + x], -1 nowhere
    std::size_t symbols = 0;
    bool complete = true;  // false: the collection passed its limit and was cut there

    constexpr std::int32_t go(std::size_t k, symbol x) const {
        return next[k * symbols + static_cast<std::size_t>(x)];
    }
};

namespace detail {

constexpr std::uint64_t hashOf(const seq<item>& items) {
    return std::accumulate(items.begin(), items.end(), std::uint64_t{1469598103934665603ULL},
                           [](std::uint64_t h, item i) {
                               return (h ^ static_cast<std::uint64_t>(i)) * 1099511628211ULL;
                           });
}

}  // namespace detail

// Every item with the dot before a nonterminal brings in that
// nonterminal's productions with the dot at their start; each nonterminal
// once. Their first items ascend with the productions, and so are merged
// with the kernel in order.
constexpr seq<item> closureOf(const grammar& g, const itemIndex& at, const seq<item>& kernel) {
    seq<bool> brought(static_cast<std::size_t>(g.nonterminalCnt()), false);
    seq<symbol> todo;
    const auto bring = [&](item i) {
        const symbol x = at.after(i);
        if (x == noSymbol || g.isTerminal(x) || brought[g.nonterminalIndex(x)])
            return;
        brought[g.nonterminalIndex(x)] = true;
        todo.push_back(x);
    };
    for (const item i : kernel)
        bring(i);
    while (!todo.empty()) {
        const symbol x = todo.back();
        todo.pop_back();
        for (const item i : at.starts[g.nonterminalIndex(x)])
            bring(i);
    }
    seq<item> items;
    items.reserve(kernel.size());
    std::size_t k = 0;
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        if (!brought[g.nonterminalIndex(g.productions[p].lhs)])
            continue;
        const item first = at.first(p);
        for (; k < kernel.size() && kernel[k] < first; ++k)
            items.push_back(kernel[k]);
        if (k == kernel.size() || kernel[k] != first)
            items.push_back(first);
    }
    for (; k < kernel.size(); ++k)
        items.push_back(kernel[k]);
    return items;
}

// The kernel a state moves to on x: its items with the dot before x, the
// dot moved past it.
constexpr seq<item> kernelAfter(const grammar& /*g*/, const itemIndex& at, const seq<item>& items,
                                symbol x) {
    seq<item> moved;
    for (const item i : items)
        if (at.after(i) == x)
            moved.push_back(i + 1);
    return moved;
}

namespace detail {

// The states found so far by their kernels' hashes: open addressing in a
// table kept at most half full.
class kernelTable {
  public:
    constexpr std::int32_t find(const lr0Collection& c, const seq<item>& kernel,
                                std::uint64_t h) const {
        if (slots.empty())
            return -1;
        for (std::size_t s = h & (slots.size() - 1);; s = (s + 1) & (slots.size() - 1)) {
            const std::int32_t k = slots[s];
            if (k < 0)
                return -1;
            const lr0State& state = c.states[static_cast<std::size_t>(k)];
            if (state.hash == h && state.kernel == kernel)
                return k;
        }
    }
    constexpr void add(const lr0Collection& c, std::int32_t k) {
        if (2 * (count + 1) > slots.size())
            grow(c);
        place(c.states[static_cast<std::size_t>(k)].hash, k);
        ++count;
    }

  private:
    seq<std::int32_t> slots;
    std::size_t count = 0;

    constexpr void place(std::uint64_t h, std::int32_t k) {
        std::size_t s = h & (slots.size() - 1);
        while (slots[s] >= 0)
            s = (s + 1) & (slots.size() - 1);
        slots[s] = k;
    }
    constexpr void grow(const lr0Collection& c) {
        slots = seq<std::int32_t>(slots.empty() ? 64 : 2 * slots.size(), -1);
        for (std::size_t k = 0; k < count; ++k)
            place(c.states[k].hash, static_cast<std::int32_t>(k));
    }
};

// The state with this kernel, added where it is new; -1 past the limit.
constexpr std::int32_t stateOf(const grammar& g, const itemIndex& at, lr0Collection& c,
                               kernelTable& found, seq<item> kernel, std::size_t limit) {
    const std::uint64_t h = hashOf(kernel);
    if (const std::int32_t k = found.find(c, kernel, h); k >= 0)
        return k;
    if (c.states.size() == limit) {
        c.complete = false;
        return -1;
    }
    seq<item> items = closureOf(g, at, kernel);
    c.states.push_back({std::move(kernel), std::move(items), h});
    c.next.resize(c.states.size() * c.symbols, -1);
    const auto k = static_cast<std::int32_t>(c.states.size() - 1);
    found.add(c, k);
    return k;
}

}  // namespace detail

// One pass over a state's items sorts them by the symbol after the dot;
// the kernels follow in the order of the symbols.
constexpr lr0Collection lr0Of(const grammar& g, std::size_t limit) {
    const itemIndex at(g);
    lr0Collection c;
    c.symbols = static_cast<std::size_t>(g.symbolCnt());
    detail::kernelTable found;
    detail::stateOf(g, at, c, found, {at.first(0)}, limit);
    seq<seq<item>> moved(c.symbols, seq<item>());
    for (std::size_t k = 0; k < c.states.size(); ++k) {
        for (const item i : c.states[k].items)
            if (const symbol x = at.after(i); x != noSymbol)
                moved[static_cast<std::size_t>(x)].push_back(i + 1);
        for (symbol x = 0; x < g.symbolCnt(); ++x) {
            seq<item>& kernel = moved[static_cast<std::size_t>(x)];
            if (kernel.empty())
                continue;
            const std::int32_t to = detail::stateOf(g, at, c, found, kernel, limit);
            c.next[k * c.symbols + static_cast<std::size_t>(x)] = to;
            kernel.clear();
        }
    }
    return c;
}

}  // namespace grammar
