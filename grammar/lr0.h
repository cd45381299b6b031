// The canonical collection of LR(0) item sets: an item is a production
// with a dot where the parse stands in it; a state is the closure of its
// kernel, the items a shift or a goto moved on; states are found breadth
// first from the closure of S' -> . start, each symbol in turn, the
// terminals first. Works in constant expressions.
#pragma once

#include "grammar/grammar.h"

#include <cstdint>
#include <numeric>

namespace grammar {

using item = std::int32_t;

// Item i of production p is its dot at i - base[p]; base has one more entry
// than there are productions, the number of items.
struct itemIndex {
    seq<item> base;

    constexpr explicit itemIndex(const grammar& g) {
        base.push_back(0);
        for (const production& p : g.productions)
            base.push_back(base.back() + static_cast<item>(p.rhs.size()) + 1);
    }
    constexpr item count() const { return base.back(); }
    constexpr std::size_t productionOf(item i) const {
        std::size_t p = 0;
        while (base[p + 1] <= i)
            ++p;
        return p;
    }
    constexpr std::int32_t dotOf(item i) const { return i - base[productionOf(i)]; }
    constexpr item first(std::size_t p) const { return base[p]; }
};

// The symbol after the dot, or noSymbol at the end of the production.
constexpr symbol afterDot(const grammar& g, const itemIndex& at, item i) {
    const production& p = g.productions[at.productionOf(i)];
    const auto dot = static_cast<std::size_t>(at.dotOf(i));
    return dot < p.rhs.size() ? p.rhs[dot] : noSymbol;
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

// Inserts i into the ascending items unless it is there; answers whether
// it was new.
constexpr bool insertSorted(seq<item>& items, item i) {
    std::size_t at = items.size();
    while (at > 0 && items[at - 1] > i)
        --at;
    if (at > 0 && items[at - 1] == i)
        return false;
    items.push_back(i);
    for (std::size_t k = items.size() - 1; k > at; --k)
        items[k] = items[k - 1];
    items[at] = i;
    return true;
}

}  // namespace detail

// Every item with the dot before a nonterminal brings in that
// nonterminal's productions with the dot at their start.
constexpr seq<item> closureOf(const grammar& g, const itemIndex& at, const seq<item>& kernel) {
    seq<item> items = kernel;
    seq<item> todo = kernel;
    while (!todo.empty()) {
        const item i = todo.back();
        todo.pop_back();
        const symbol x = afterDot(g, at, i);
        if (x == noSymbol || isTerminal(x))
            continue;
        for (std::size_t p = 0; p < g.productions.size(); ++p)
            if (g.productions[p].lhs == x && detail::insertSorted(items, at.first(p)))
                todo.push_back(at.first(p));
    }
    return items;
}

// The kernel a state moves to on x: its items with the dot before x, the
// dot moved past it.
constexpr seq<item> kernelAfter(const grammar& g, const itemIndex& at, const seq<item>& items,
                                symbol x) {
    seq<item> moved;
    for (const item i : items)
        if (afterDot(g, at, i) == x)
            moved.push_back(i + 1);
    return moved;
}

namespace detail {

// The state with this kernel, added where it is new; -1 past the limit.
constexpr std::int32_t stateOf(const grammar& g, const itemIndex& at, lr0Collection& c,
                               seq<item> kernel, std::size_t limit) {
    const std::uint64_t h = hashOf(kernel);
    for (std::size_t k = 0; k < c.states.size(); ++k)
        if (c.states[k].hash == h && c.states[k].kernel == kernel)
            return static_cast<std::int32_t>(k);
    if (c.states.size() == limit) {
        c.complete = false;
        return -1;
    }
    seq<item> items = closureOf(g, at, kernel);
    c.states.push_back({std::move(kernel), std::move(items), h});
    c.next.resize(c.states.size() * c.symbols, -1);
    return static_cast<std::int32_t>(c.states.size() - 1);
}

}  // namespace detail

constexpr lr0Collection lr0Of(const grammar& g, std::size_t limit) {
    const itemIndex at(g);
    lr0Collection c;
    c.symbols = static_cast<std::size_t>(g.symbolCnt());
    detail::stateOf(g, at, c, {at.first(0)}, limit);
    for (std::size_t k = 0; k < c.states.size(); ++k)
        for (symbol x = 0; x < g.symbolCnt(); ++x) {
            seq<item> kernel = kernelAfter(g, at, c.states[k].items, x);
            if (kernel.empty())
                continue;
            const std::int32_t to = detail::stateOf(g, at, c, std::move(kernel), limit);
            c.next[k * c.symbols + static_cast<std::size_t>(x)] = to;
        }
    return c;
}

}  // namespace grammar
