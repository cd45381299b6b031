#include "grammar/explain/why.h"

#include <optional>

namespace grammar {

namespace {

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// One link of a chain being found: its place, and the entry it leans on
// (a symbol and a terminal), none where the chain ends there.
struct link {
    place where{-1, -1};
    symbol next = noSymbol;
};

using table = std::vector<std::vector<std::optional<link>>>;

chain chainOf(const table& by, symbol n, symbol t) {
    chain out;
    for (std::optional<link> l = by[at(n)][at(t)]; l; l = by[at(l->next)][at(t)]) {
        out.push_back(l->where);
        if (l->next == noSymbol)
            break;
    }
    return out;
}

// The links the sets' own rounds decide, each recorded once, when its
// member joins: so each chain is a shortest, none leaning on itself.
class linkRecorder {
  public:
    explicit linkRecorder(const grammar& g)
        : nullableBy(at(g.symbolCnt()), -1),
          firsts(at(g.symbolCnt()), std::vector<std::optional<link>>(at(g.terminalCount()))),
          follows(firsts) {}

    void nullable(symbol n, std::size_t p) { nullableBy[at(n)] = static_cast<std::int32_t>(p); }
    void first(symbol n, termSet added, std::size_t p, std::size_t i, symbol from) {
        record(firsts, n, added, p, i, from);
    }
    void follow(symbol n, termSet added, std::size_t p, std::size_t i, symbol from) {
        record(follows, n, added, p, i, from);
    }

    std::vector<std::int32_t> nullableBy;
    table firsts;
    table follows;

  private:
    static void record(table& by, symbol n, termSet added, std::size_t p, std::size_t i,
                       symbol from) {
        for (std::size_t t = 0; t < by[at(n)].size(); ++t)
            if (holds(added, static_cast<symbol>(t)))
                by[at(n)][t] =
                    link{{static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)}, from};
    }
};

}  // namespace

reasons reasonsOf(const grammar& g) {
    linkRecorder links(g);
    (void)setsOf(g, links);
    const table& firsts = links.firsts;
    const table& follows = links.follows;
    reasons r;
    r.nullableBy = std::move(links.nullableBy);
    r.first.resize(at(g.symbolCnt()));
    r.follow.resize(at(g.symbolCnt()));
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        r.first[at(n)].resize(at(g.terminalCount()));
        r.follow[at(n)].resize(at(g.terminalCount()));
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            r.first[at(n)][at(t)] = chainOf(firsts, n, t);
            r.follow[at(n)][at(t)] = chainOf(follows, n, t);
        }
    }
    return r;
}

}  // namespace grammar
