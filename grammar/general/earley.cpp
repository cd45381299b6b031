#include "grammar/general/earley.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace grammar {

namespace {

std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// [S' -> S ., 0] in the last set, where it is there.
itemAt lastComplete(const grammar& g, const earleyChart& c) {
    if (c.sets.empty())
        return {};
    const std::vector<earleyItem>& last = c.sets.back();
    for (std::size_t k = 0; k < last.size(); ++k)
        if (last[k].production == 0 && at(last[k].dot) == g.productions[0].rhs.size() &&
            last[k].origin == 0)
            return {static_cast<std::int32_t>(c.sets.size() - 1), static_cast<std::int32_t>(k)};
    return {};
}

// The chart as it is built: each set's items found by what they are, the
// items of each set waiting on a nonterminal, the links as they come.
class chartBuilder {
  public:
    chartBuilder(const grammar& g, const std::vector<symbol>& text, std::size_t bound)
        : g(g), text(text), bound(bound), alternatives(at(g.nonterminalCnt())) {
        for (std::size_t p = 0; p < g.productions.size(); ++p)
            alternatives[g.nonterminalIndex(g.productions[p].lhs)].push_back(
                static_cast<std::int32_t>(p));
    }

    earleyChart build() {
        c.text = text;
        c.bound = bound;
        open();
        add(0, {0, 0, 0, itemHow::start, {}, {}}, std::nullopt);
        for (std::size_t i = 0; !c.bounded; ++i) {
            work(i);
            if (c.bounded || i == text.size())
                break;
            // No item took lexeme i: the next set is there, empty, and the
            // last.
            if (c.sets.size() == i + 1)
                open();
            if (c.sets[i + 1].empty())
                break;
        }
        finish();
        return std::move(c);
    }

  private:
    const grammar& g;
    const std::vector<symbol>& text;
    std::size_t bound;
    std::vector<std::vector<std::int32_t>> alternatives;  // per nonterminal
    earleyChart c;
    std::vector<std::unordered_map<std::uint64_t, std::int32_t>> known;          // per set
    std::vector<std::unordered_map<symbol, std::vector<std::int32_t>>> waiting;  // per set
    std::vector<std::vector<std::pair<std::int32_t, earleyLink>>> madeLinks;     // per set
    // Per nonterminal, the complete items of it that began in the set at
    // work, each as it was worked: a nullable one completes in its own set.
    std::vector<std::vector<std::int32_t>> completedHere;

    static std::uint64_t keyOf(const earleyItem& i) {
        constexpr std::uint64_t dots = 32;
        constexpr std::uint64_t productions = 1024;
        return (static_cast<std::uint64_t>(i.origin) * productions +
                static_cast<std::uint64_t>(i.production)) *
                   dots +
               static_cast<std::uint64_t>(i.dot);
    }

    void open() {
        c.sets.emplace_back();
        known.emplace_back();
        waiting.emplace_back();
        madeLinks.emplace_back();
    }

    bool spend() {
        if (c.work >= bound) {
            c.bounded = true;
            return false;
        }
        ++c.work;
        return true;
    }

    // The item in set s, added where it is new, and the way it came.
    void add(std::size_t s, const earleyItem& item, std::optional<earleyLink> link) {
        if (s == c.sets.size())
            open();
        const auto [found, isNew] =
            known[s].try_emplace(keyOf(item), static_cast<std::int32_t>(c.sets[s].size()));
        if (isNew) {
            if (!spend()) {
                known[s].erase(found);
                return;
            }
            c.sets[s].push_back(item);
        }
        if (link && spend())
            madeLinks[s].emplace_back(found->second, *link);
    }

    void work(std::size_t i) {
        completedHere.assign(at(g.nonterminalCnt()), {});
        const auto set = static_cast<std::int32_t>(i);
        for (std::size_t k = 0; k < c.sets[i].size() && !c.bounded; ++k) {
            const earleyItem item = c.sets[i][k];
            const itemAt here{set, static_cast<std::int32_t>(k)};
            const seq<symbol>& rhs = g.productions[at(item.production)].rhs;
            if (at(item.dot) == rhs.size()) {
                complete(i, item, here);
                continue;
            }
            const symbol next = rhs[at(item.dot)];
            earleyItem moved = item;
            ++moved.dot;
            moved.from = here;
            if (g.isTerminal(next)) {
                if (i < text.size() && text[i] == next) {
                    moved.how = itemHow::scan;
                    moved.by = {};
                    add(i + 1, moved, earleyLink{here, -1});
                }
                continue;
            }
            waiting[i][next].push_back(here.index);
            for (const std::int32_t q : alternatives[g.nonterminalIndex(next)])
                add(i, {q, 0, set, itemHow::predict, here, {}}, std::nullopt);
            // Completions of the nonterminal in this set, worked before
            // this item: what follows them reached no item waiting here.
            moved.how = itemHow::complete;
            for (const std::int32_t done : completedHere[g.nonterminalIndex(next)]) {
                moved.by = {set, done};
                add(i, moved, earleyLink{here, done});
            }
        }
    }

    void complete(std::size_t i, const earleyItem& item, itemAt here) {
        const symbol lhs = g.productions[at(item.production)].lhs;
        if (at(item.origin) == i)
            completedHere[g.nonterminalIndex(lhs)].push_back(here.index);
        const auto waits = waiting[at(item.origin)].find(lhs);
        if (waits == waiting[at(item.origin)].end())
            return;
        // Those waiting in this set were all worked before this item: each
        // is moved on here, and none that comes later is.
        const std::vector<std::int32_t> list = waits->second;
        for (const std::int32_t j : list) {
            earleyItem moved = c.sets[at(item.origin)][at(j)];
            ++moved.dot;
            moved.how = itemHow::complete;
            moved.from = {item.origin, j};
            moved.by = here;
            add(i, moved, earleyLink{moved.from, here.index});
            if (c.bounded)
                return;
        }
    }

    // The links of each set grouped by item, in the order they came.
    void finish() {
        c.links.resize(c.sets.size());
        c.linkFrom.resize(c.sets.size());
        for (std::size_t s = 0; s < c.sets.size(); ++s) {
            std::vector<std::uint32_t>& from = c.linkFrom[s];
            from.assign(c.sets[s].size() + 1, 0);
            for (const auto& [item, link] : madeLinks[s])
                ++from[at(item) + 1];
            for (std::size_t k = 1; k < from.size(); ++k)
                from[k] += from[k - 1];
            std::vector<std::uint32_t> next(from.begin(), from.end() - 1);
            c.links[s].resize(madeLinks[s].size());
            for (const auto& [item, link] : madeLinks[s])
                c.links[s][next[at(item)]++] = link;
            madeLinks[s] = {};
        }
        const bool whole = c.sets.size() == text.size() + 1 && !c.bounded;
        c.sentence = whole && lastComplete(g, c).set >= 0;
    }
};

}  // namespace

earleyChart earley(const grammar& g, const std::vector<symbol>& text, bool complete,
                   std::size_t bound) {
    earleyChart c = chartBuilder(g, text, bound).build();
    c.sentence = c.sentence && complete;
    return c;
}

itemAt acceptingItem(const grammar& g, const earleyChart& c) {
    return c.sentence ? lastComplete(g, c) : itemAt{};
}

}  // namespace grammar
