#include "grammar/general/forest.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <queue>
#include <unordered_map>

namespace grammar {

namespace {

using size64 = std::int64_t;
constexpr size64 endless = std::numeric_limits<size64>::max() / 4;

std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

size64 plus(size64 x, size64 y) {
    return std::min(endless, x + y);
}

// Counts saturate one past the bound: "more than".
std::uint64_t capped(std::uint64_t x) {
    return std::min(x, mostCountedTrees + 1);
}
std::uint64_t times(std::uint64_t x, std::uint64_t y) {
    if (x == 0 || y == 0)
        return 0;
    return x > (mostCountedTrees + 1) / y ? mostCountedTrees + 1 : capped(x * y);
}

// The items of the chart as the nodes of a graph, numbered through all the
// sets: an item leads to the item before its dot moved and to the complete
// item its dot moved over, by each of its links. An item whose dot has not
// moved derives nothing yet: one way, no nodes.
class itemGraph {
  public:
    explicit itemGraph(const earleyChart& c) : c(c) {
        for (const auto& set : c.sets) {
            first.push_back(count);
            count += set.size();
        }
    }

    std::size_t id(itemAt i) const { return first[at(i.set)] + at(i.index); }
    std::size_t size() const { return count; }

    // The successors of i, each link's before and child, those that moved.
    template <class visit> void successors(itemAt i, visit v) const {
        for (const earleyLink& l : c.linksOf(i)) {
            if (c.at(l.before).dot > 0)
                v(l.before);
            if (l.child >= 0)
                v(itemAt{i.set, l.child});
        }
    }

    const earleyChart& c;

  private:
    std::vector<std::size_t> first;
    std::size_t count = 0;
};

// What each item reachable from the accepting one derives: how many ways,
// and the fewest and the most nodes below it (over the symbols before its
// dot); an item on a cycle derives in endless ways.
struct itemSizes {
    std::vector<bool> reached;
    std::vector<std::uint64_t> ways;
    std::vector<bool> endlessWays;
    std::vector<size64> least;
    std::vector<size64> most;
    symbol cycle = noSymbol;
};

// Each link's part: ways, least, most of the before item and the child.
template <class part> void overLinks(const itemGraph& g, itemAt i, part take) {
    for (const earleyLink& l : g.c.linksOf(i)) {
        const bool moved = g.c.at(l.before).dot > 0;
        const std::size_t b = moved ? g.id(l.before) : 0;
        const std::size_t ch = l.child >= 0 ? g.id(itemAt{i.set, l.child}) : 0;
        take(moved ? std::optional(b) : std::nullopt,
             l.child >= 0 ? std::optional(ch) : std::nullopt);
    }
}

// Tarjan's strongly connected components, without recursion: a chart
// nests as deep as its text is long. A component is finished after every
// one it reaches, so that its items' ways and most nodes are worked out
// from theirs.
class components {
  public:
    components(const grammar& gr, const itemGraph& g, itemSizes& s)
        : gr(gr), g(g), s(s), index(g.size(), -1), low(g.size(), 0), onStack(g.size(), false) {}

    void from(itemAt root) {
        visit(root);
        while (!calls.empty()) {
            frame& f = calls.back();
            if (f.next < f.succ.size()) {
                const itemAt w = f.succ[f.next++];
                const std::size_t wid = g.id(w);
                if (index[wid] < 0) {
                    visit(w);
                } else if (onStack[wid]) {
                    low[g.id(f.v)] = std::min(low[g.id(f.v)], index[wid]);
                }
                continue;
            }
            const itemAt v = f.v;
            calls.pop_back();
            const std::size_t vid = g.id(v);
            if (!calls.empty()) {
                const std::size_t up = g.id(calls.back().v);
                low[up] = std::min(low[up], low[vid]);
            }
            if (low[vid] == index[vid])
                finishComponent(v);
        }
    }

  private:
    struct frame {
        itemAt v;
        std::vector<itemAt> succ;
        std::size_t next = 0;
    };
    const grammar& gr;
    const itemGraph& g;
    itemSizes& s;
    std::vector<std::int64_t> index;
    std::vector<std::int64_t> low;
    std::vector<bool> onStack;
    std::vector<itemAt> stack;
    std::vector<frame> calls;
    std::int64_t counter = 0;

    void visit(itemAt v) {
        const std::size_t id = g.id(v);
        index[id] = low[id] = counter++;
        stack.push_back(v);
        onStack[id] = true;
        s.reached[id] = true;
        frame f{v, {}, 0};
        g.successors(v, [&](itemAt w) { f.succ.push_back(w); });
        calls.push_back(std::move(f));
    }

    void finishComponent(itemAt v) {
        std::vector<itemAt> members;
        for (;;) {
            const itemAt w = stack.back();
            stack.pop_back();
            onStack[g.id(w)] = false;
            members.push_back(w);
            if (w == v)
                break;
        }
        bool cyclic = members.size() > 1;
        if (!cyclic)
            g.successors(v, [&](itemAt w) { cyclic = cyclic || w == v; });
        if (cyclic) {
            for (const itemAt w : members) {
                s.endlessWays[g.id(w)] = true;
                s.most[g.id(w)] = endless;
                const earleyItem& item = g.c.at(w);
                if (s.cycle == noSymbol &&
                    at(item.dot) == gr.productions[at(item.production)].rhs.size())
                    s.cycle = gr.productions[at(item.production)].lhs;
            }
            return;
        }
        const std::size_t id = g.id(v);
        // An item whose dot has not moved, an empty production's complete
        // one among them: one way, no nodes below.
        if (g.c.at(v).dot == 0) {
            s.ways[id] = 1;
            s.most[id] = 0;
            return;
        }
        std::uint64_t ways = 0;
        bool endlessly = false;
        size64 most = 0;
        overLinks(g, v, [&](std::optional<std::size_t> b, std::optional<std::size_t> ch) {
            const std::uint64_t wb = b ? s.ways[*b] : 1;
            const std::uint64_t wc = ch ? s.ways[*ch] : 1;
            endlessly = endlessly || (b && s.endlessWays[*b]) || (ch && s.endlessWays[*ch]);
            ways = capped(ways + times(wb, wc));
            most = std::max(most, plus(b ? s.most[*b] : 0, ch ? plus(1, s.most[*ch]) : 1));
        });
        s.ways[id] = ways;
        s.endlessWays[id] = endlessly;
        s.most[id] = endlessly ? endless : most;
    }
};

// The fewest nodes below each item reached, by Knuth's generalisation of
// Dijkstra's algorithm: a link's value is known once both its items' are.
void leastNodes(const itemGraph& g, itemSizes& s) {
    struct use {
        itemAt owner;
        std::uint32_t link;
    };
    const earleyChart& c = g.c;
    std::vector<std::vector<use>> users(g.size());
    std::vector<std::vector<std::uint8_t>> waits(c.sets.size());
    using entry = std::pair<size64, std::pair<std::int32_t, std::int32_t>>;
    std::priority_queue<entry, std::vector<entry>, std::greater<>> queue;
    std::vector<bool> done(g.size(), false);
    const auto moved = [&](itemAt i) { return c.at(i).dot > 0; };
    const auto value = [&](itemAt owner, const earleyLink& l) {
        const size64 before = moved(l.before) ? s.least[g.id(l.before)] : 0;
        const itemAt child{owner.set, l.child};
        if (l.child < 0)
            return plus(before, 1);
        return plus(before, plus(1, moved(child) ? s.least[g.id(child)] : 0));
    };
    for (std::size_t set = 0; set < c.sets.size(); ++set) {
        waits[set].assign(c.links[set].size(), 0);
        for (std::size_t k = 0; k < c.sets[set].size(); ++k) {
            const itemAt owner{static_cast<std::int32_t>(set), static_cast<std::int32_t>(k)};
            if (!s.reached[g.id(owner)])
                continue;
            if (!moved(owner))
                s.least[g.id(owner)] = 0;
            const std::uint32_t first = c.linkFrom[set][k];
            const std::span<const earleyLink> links = c.linksOf(owner);
            for (std::uint32_t j = 0; j < links.size(); ++j) {
                const earleyLink& l = links[j];
                std::uint8_t& w = waits[set][first + j];
                if (moved(l.before)) {
                    users[g.id(l.before)].push_back({owner, first + j});
                    ++w;
                }
                if (l.child >= 0 && moved({owner.set, l.child})) {
                    users[g.id({owner.set, l.child})].push_back({owner, first + j});
                    ++w;
                }
                if (w == 0)
                    queue.push({value(owner, l), {owner.set, owner.index}});
            }
        }
    }
    while (!queue.empty()) {
        const auto [v, where] = queue.top();
        queue.pop();
        const itemAt i{where.first, where.second};
        const std::size_t id = g.id(i);
        if (done[id])
            continue;
        done[id] = true;
        s.least[id] = v;
        for (const use& u : users[id]) {
            std::uint8_t& w = waits[at(u.owner.set)][u.link];
            if (--w == 0 && !done[g.id(u.owner)])
                queue.push({value(u.owner, c.links[at(u.owner.set)][u.link]),
                            {u.owner.set, u.owner.index}});
        }
    }
}

// A span's cost: the fewest and the most nodes below a symbol, or a
// suffix of symbols, that derives the text from pos on.
struct posCost {
    std::int32_t pos = 0;
    size64 least = 0;
    size64 most = 0;
};

// The pending symbols of a leftmost derivation, a list sharing its tail,
// each with what it and those after it cost from each place they may stand
// at to the end of the text.
struct pending {
    symbol name = noSymbol;
    std::int32_t next = -1;
    std::vector<posCost> costs;  // by pos
};

// The trees of one size in the order of their productions: a leftmost
// derivation, each nonterminal's productions tried lowest first, that goes
// only where a tree of that size can still be made.
class treeSearch {
  public:
    treeSearch(const grammar& g, const earleyChart& c, const itemGraph& ig, const itemSizes& s,
               std::size_t bound)
        : g(g), text(c.text), bound(bound), alternatives(at(g.nonterminalCnt())) {
        for (std::size_t p = 1; p < g.productions.size(); ++p)
            alternatives[g.nonterminalIndex(g.productions[p].lhs)].push_back(p);
        // Each reachable complete item: its nonterminal derives the text
        // from its origin to its set in so few and so many nodes.
        for (std::size_t set = 0; set < c.sets.size(); ++set)
            for (std::size_t k = 0; k < c.sets[set].size(); ++k) {
                const earleyItem& item = c.sets[set][k];
                const production& p = g.productions[at(item.production)];
                const std::size_t id =
                    ig.id({static_cast<std::int32_t>(set), static_cast<std::int32_t>(k)});
                if (!s.reached[id] || at(item.dot) != p.rhs.size() || item.production == 0)
                    continue;
                std::vector<posCost>& ends = derives[keyOf(p.lhs, item.origin)];
                const auto end = static_cast<std::int32_t>(set);
                auto same = std::find_if(ends.begin(), ends.end(),
                                         [&](const posCost& e) { return e.pos == end; });
                if (same == ends.end())
                    ends.push_back({end, s.least[id], s.most[id]});
                else
                    *same = {end, std::min(same->least, s.least[id]),
                             std::max(same->most, s.most[id])};
            }
        for (auto& [key, ends] : derives)
            std::sort(ends.begin(), ends.end(),
                      [](const posCost& x, const posCost& y) { return x.pos < y.pos; });
    }

    // The root: the start symbol over the whole text.
    std::optional<posCost> root() {
        const std::int32_t head = build({g.start()}, 0, -1);
        return costAt(head, 0);
    }

    // Every tree of `size` nodes, in order, until `want` are found in all.
    void ofSize(size64 size, std::size_t want, std::vector<std::vector<std::size_t>>& found) {
        arena.clear();
        chosen.clear();
        const std::int32_t head = build({g.start()}, 0, -1);
        std::vector<frame> stack{{0, head, 1, 0, arena.size(), false}};
        while (!stack.empty() && found.size() < want && !spent) {
            frame& f = stack.back();
            if (f.list < 0) {
                if (f.s0 == size && at(f.a) == text.size())
                    found.push_back(chosen);
                pop(stack);
                continue;
            }
            const symbol name = arena[at(f.list)].name;
            const std::int32_t rest = arena[at(f.list)].next;
            if (g.isTerminal(name)) {
                if (f.tried++ > 0) {
                    pop(stack);
                    continue;
                }
                stack.push_back({f.a + 1, rest, f.s0, 0, arena.size(), false});
                continue;
            }
            const std::vector<std::size_t>& alts = alternatives[g.nonterminalIndex(name)];
            bool pushed = false;
            // The frame goes stale once a child is pushed.
            while (!pushed && !spent && f.tried < alts.size()) {
                const std::size_t q = alts[f.tried++];
                const std::size_t mark = arena.size();
                const seq<symbol>& rhs = g.productions[q].rhs;
                const std::int32_t a = f.a;
                const size64 s1 = f.s0 + static_cast<size64>(rhs.size());
                const std::int32_t list =
                    build(std::vector<symbol>(rhs.begin(), rhs.end()), a, rest);
                const std::optional<posCost> cost = costAt(list, a);
                if (cost && plus(s1, cost->least) <= size && size <= plus(s1, cost->most)) {
                    chosen.push_back(q);
                    stack.push_back({a, list, s1, 0, mark, true});
                    pushed = true;
                } else {
                    arena.resize(mark);
                }
            }
            if (!pushed)
                pop(stack);
        }
    }

    bool spent = false;

  private:
    struct frame {
        std::int32_t a;
        std::int32_t list;
        size64 s0;
        std::size_t tried;
        // cppcheck-suppress unusedStructMember
        std::size_t mark;  // the arena's size before this frame's list was built
        // cppcheck-suppress unusedStructMember
        bool chose;  // a production was chosen to make it
    };
    const grammar& g;
    const std::vector<symbol>& text;
    std::size_t bound;
    std::size_t work = 0;
    std::vector<std::vector<std::size_t>> alternatives;
    std::unordered_map<std::uint64_t, std::vector<posCost>> derives;
    std::vector<pending> arena;
    std::vector<std::size_t> chosen;

    std::uint64_t keyOf(symbol n, std::int32_t from) const {
        return static_cast<std::uint64_t>(n) * (text.size() + 1) + static_cast<std::uint64_t>(from);
    }

    void pop(std::vector<frame>& stack) {
        if (stack.back().chose)
            chosen.pop_back();
        arena.resize(stack.back().mark);
        stack.pop_back();
    }

    bool spend(std::size_t n = 1) {
        work += n;
        spent = spent || work > bound;
        return !spent;
    }

    // Where a symbol standing at from may end, and its cost to there.
    std::vector<posCost> endsOf(symbol x, std::int32_t from) const {
        if (g.isTerminal(x)) {
            if (at(from) < text.size() && text[at(from)] == x)
                return {{from + 1, 0, 0}};
            return {};
        }
        const auto found = derives.find(keyOf(x, from));
        return found == derives.end() ? std::vector<posCost>{} : found->second;
    }

    std::optional<posCost> costAt(std::int32_t list, std::int32_t pos) const {
        if (list < 0)
            return at(pos) == text.size() ? std::optional(posCost{pos, 0, 0}) : std::nullopt;
        const std::vector<posCost>& costs = arena[at(list)].costs;
        const auto found =
            std::lower_bound(costs.begin(), costs.end(), pos,
                             [](const posCost& c, std::int32_t p) { return c.pos < p; });
        return found != costs.end() && found->pos == pos ? std::optional(*found) : std::nullopt;
    }

    // symbols, standing at a, before the list rest: each node with its
    // costs from the places it may stand at, worked out forwards from a
    // and back from the end. Answers the head: rest where symbols is empty.
    std::int32_t build(const std::vector<symbol>& symbols, std::int32_t a, std::int32_t rest) {
        std::vector<std::vector<std::int32_t>> places{{a}};
        for (const symbol x : symbols) {
            std::vector<std::int32_t> next;
            for (const std::int32_t from : places.back()) {
                const std::vector<posCost> ends = endsOf(x, from);
                std::transform(ends.begin(), ends.end(), std::back_inserter(next),
                               [](const posCost& e) { return e.pos; });
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            if (!spend(next.size() + 1))
                return rest;
            places.push_back(std::move(next));
        }
        std::int32_t head = rest;
        for (std::size_t j = symbols.size(); j > 0; --j) {
            pending node{symbols[j - 1], head, {}};
            for (const std::int32_t from : places[j - 1]) {
                std::optional<posCost> best;
                for (const posCost& e : endsOf(symbols[j - 1], from)) {
                    const std::optional<posCost> after = costAt(head, e.pos);
                    if (!after)
                        continue;
                    const posCost c{from, plus(e.least, after->least), plus(e.most, after->most)};
                    best = best ? posCost{from, std::min(best->least, c.least),
                                          std::max(best->most, c.most)}
                                : c;
                }
                if (best)
                    node.costs.push_back(*best);
            }
            if (!spend(node.costs.size() + 1))
                return rest;
            arena.push_back(std::move(node));
            head = static_cast<std::int32_t>(arena.size() - 1);
        }
        return head;
    }
};

// The tree of a leftmost derivation, and the production of each node
// (SIZE_MAX for a terminal).
std::pair<parseTree, std::vector<std::size_t>> treeOf(const grammar& g,
                                                      const std::vector<std::size_t>& productions) {
    parseTree t;
    std::vector<std::size_t> by{SIZE_MAX};
    t.nodes.push_back({g.start(), {}});
    std::vector<std::int32_t> todo{0};  // the nonterminals yet to derive, the leftmost last
    for (const std::size_t p : productions) {
        if (todo.empty())
            break;
        const std::int32_t n = todo.back();
        todo.pop_back();
        by[at(n)] = p;
        std::vector<std::int32_t> children;
        for (const symbol x : g.productions[p].rhs) {
            children.push_back(static_cast<std::int32_t>(t.nodes.size()));
            t.nodes.push_back({x, {}});
            by.push_back(SIZE_MAX);
        }
        for (auto k = children.rbegin(); k != children.rend(); ++k)
            if (!g.isTerminal(t.nodes[at(*k)].name))
                todo.push_back(*k);
        t.nodes[at(n)].children = std::move(children);
    }
    return {std::move(t), std::move(by)};
}

// The topmost node, in preorder, where two trees of one text part.
std::optional<parting> partingOf(const grammar& g, const std::vector<std::size_t>& first,
                                 const std::vector<std::size_t>& second) {
    const auto [t1, by1] = treeOf(g, first);
    const auto [t2, by2] = treeOf(g, second);
    const auto spans1 = spansOf(g, t1);
    const auto spans2 = spansOf(g, t2);
    std::vector<std::pair<std::int32_t, std::int32_t>> todo{{0, 0}};
    for (std::int32_t node = 0; !todo.empty(); ++node) {
        const auto [u, v] = todo.back();
        todo.pop_back();
        if (by1[at(u)] == SIZE_MAX)
            continue;
        const auto [from, to] = spans1[at(u)];
        const symbol name = t1.nodes[at(u)].name;
        if (by1[at(u)] != by2[at(v)])
            return parting{name, from, to, {by1[at(u)], by2[at(v)]}, node};
        const auto& c1 = t1.nodes[at(u)].children;
        const auto& c2 = t2.nodes[at(v)].children;
        for (std::size_t k = 0; k < c1.size(); ++k)
            if (spans1[at(c1[k])] != spans2[at(c2[k])])
                return parting{name, from, to, {by1[at(u)]}, node};
        for (std::size_t k = c1.size(); k > 0; --k)
            todo.emplace_back(c1[k - 1], c2[k - 1]);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> spansOf(const grammar& g, const parseTree& t) {
    std::vector<std::pair<std::int32_t, std::int32_t>> spans(t.nodes.size());
    std::int32_t read = 0;
    std::vector<std::pair<std::int32_t, bool>> todo{{0, false}};  // a node, left
    while (!todo.empty() && !t.nodes.empty()) {
        const auto [k, leaving] = todo.back();
        todo.pop_back();
        if (leaving) {
            spans[at(k)].second = read;
            continue;
        }
        spans[at(k)].first = read;
        const parseTree::node& n = t.nodes[at(k)];
        if (g.isTerminal(n.name)) {
            ++read;
            spans[at(k)].second = read;
            continue;
        }
        todo.emplace_back(k, true);
        for (auto child = n.children.rbegin(); child != n.children.rend(); ++child)
            todo.emplace_back(*child, false);
    }
    return spans;
}

textTrees treesOf(const grammar& g, const earleyChart& c, std::size_t most, std::size_t bound) {
    textTrees out;
    const itemAt accepting = acceptingItem(g, c);
    if (accepting.set < 0)
        return out;
    const itemGraph ig(c);
    itemSizes s{std::vector<bool>(ig.size(), false), std::vector<std::uint64_t>(ig.size(), 0),
                std::vector<bool>(ig.size(), false), std::vector<size64>(ig.size(), endless),
                std::vector<size64>(ig.size(), 0),   noSymbol};
    components(g, ig, s).from(accepting);
    leastNodes(ig, s);
    const std::size_t root = ig.id(accepting);
    out.count.infinite = s.endlessWays[root];
    out.count.cycle = s.cycle;
    out.count.more = !out.count.infinite && s.ways[root] > mostCountedTrees;
    out.count.count = out.count.infinite ? 0 : std::min(s.ways[root], mostCountedTrees);
    // Two at least, to find where they part; no more than there are.
    std::size_t want = std::max<std::size_t>(most, 2);
    if (!out.count.infinite && !out.count.more)
        want = std::min<std::size_t>(want, out.count.count);
    treeSearch search(g, c, ig, s, bound);
    const std::optional<posCost> whole = search.root();
    std::vector<std::vector<std::size_t>> found;
    if (whole)
        for (size64 size = 1 + whole->least;
             size <= plus(1, whole->most) && found.size() < want && !search.spent; ++size)
            search.ofSize(size, want, found);
    out.bounded = found.size() < want;
    if (found.size() >= 2)
        out.ambiguity = partingOf(g, found[0], found[1]);
    for (std::size_t k = 0; k < found.size() && k < most; ++k)
        out.shown.push_back({found[k], treeOf(g, found[k]).first});
    return out;
}

}  // namespace grammar
