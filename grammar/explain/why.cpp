#include "grammar/explain/why.h"

#include "grammar/notation/writer.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace grammar {

namespace {

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

const production& prod(const grammar& g, std::int32_t p) {
    return g.productions[static_cast<std::size_t>(p)];
}

symbol symbolAt(const grammar& g, place p) {
    return prod(g, p.first).rhs[static_cast<std::size_t>(p.second)];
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

std::string named(const grammar& g, symbol s) {
    return g.isTerminal(s) ? termText(g, s) : std::string(g.nameOf(s));
}

// The symbols of production p before position i, which vanish.
std::string before(const grammar& g, place p) {
    std::string out;
    const auto& rhs = prod(g, p.first).rhs;
    for (std::int32_t k = 0; k < p.second; ++k)
        out += (out.empty() ? "" : " ") + named(g, rhs[static_cast<std::size_t>(k)]);
    return out;
}

std::string after(const grammar& g, place p) {
    std::string out;
    const auto& rhs = prod(g, p.first).rhs;
    for (std::size_t k = static_cast<std::size_t>(p.second) + 1; k < rhs.size(); ++k)
        out += (out.empty() ? "" : " ") + named(g, rhs[k]);
    return out;
}

void add(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces)
        out += piece;
}

std::string firstChainText(const grammar& g, const chain& c) {
    std::string out;
    for (const place& p : c) {
        const std::string vanish = before(g, p);
        out += (out.empty() ? "" : "; ") + notationText(g, static_cast<std::size_t>(p.first)) +
               " begins with " + named(g, symbolAt(g, p)) +
               (vanish.empty() ? "" : ", after " + vanish + ", which can vanish");
    }
    return out;
}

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

std::string nullableWhy(const grammar& g, const reasons& r, symbol n) {
    const std::int32_t p = r.nullableBy[at(n)];
    const std::string name(g.nameOf(n));
    if (p < 0)
        return name + " is not nullable: each of its productions has a terminal or a symbol that "
                      "does not vanish";
    return name + " is nullable: " + notationText(g, static_cast<std::size_t>(p)) +
           (prod(g, p).rhs.empty() ? "" : ", and each of its symbols can vanish");
}

std::string firstWhy(const grammar& g, const reasons& r, symbol n, symbol t) {
    return termText(g, t) + " is in FIRST(" + std::string(g.nameOf(n)) +
           "): " + firstChainText(g, r.first[at(n)][at(t)]);
}

std::string followWhy(const grammar& g, const reasons& r, symbol n, symbol t) {
    const chain& c = r.follow[at(n)][at(t)];
    std::string out = termText(g, t) + " is in FOLLOW(" + std::string(g.nameOf(n)) + "): ";
    symbol now = n;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const place& p = c[k];
        const std::string name(g.nameOf(now));
        const std::string rule = notationText(g, static_cast<std::size_t>(p.first));
        const std::string rest = after(g, p);
        if (k + 1 < c.size()) {
            const std::string lhs(g.nameOf(prod(g, p.first).lhs));
            if (rest.empty())
                add(out, {name, " ends ", rule});
            else
                add(out, {name, " is followed by ", rest, ", which can vanish, in ", rule});
            add(out, {", so what follows ", lhs, " follows ", name, "; "});
        } else if (p.first == 0) {
            add(out, {name, " is the start symbol, and the end of the text follows it"});
        } else if (prod(g, p.first).rhs[static_cast<std::size_t>(p.second) + 1] == t) {
            add(out, {termText(g, t), " follows ", name, " in ", rule});
        } else {
            add(out, {termText(g, t), " begins what follows ", name, ", ", rest, ", in ", rule});
        }
        now = prod(g, p.first).lhs;
    }
    return out;
}

std::string ll1Why(const grammar& g, const grammarSets& s, const reasons& r, std::size_t p,
                   symbol t) {
    const production& x = g.productions[p];
    const std::string cell = "[" + std::string(g.nameOf(x.lhs)) + ", " + termText(g, t) + "]";
    termSet begins = 0;
    const bool vanishes = firstOfRest(s, x.rhs, 0, begins);
    const std::string head = "production " + std::to_string(p) + " is in " + cell + ": ";
    if (holds(begins, t)) {
        for (std::size_t i = 0; i < x.rhs.size(); ++i) {
            const symbol y = x.rhs[i];
            if (y == t || (!g.isTerminal(y) && !r.first[at(y)][at(t)].empty())) {
                const std::string vanish =
                    before(g, {static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)});
                return head + termText(g, t) + " begins " + notationText(g, p) +
                       (vanish.empty() ? "" : ", after " + vanish + ", which can vanish") +
                       (y == t ? "" : "; " + firstWhy(g, r, y, t));
            }
        }
    }
    return head + notationText(g, p) + (vanishes ? " derives the empty text" : "") + ", and " +
           followWhy(g, r, x.lhs, t);
}

std::string actionWhy(const grammar& g, const itemIndex& index, const lr0Collection& states,
                      const reasons& r, std::size_t k, symbol t, const action& a) {
    const std::string where = " in state " + std::to_string(k) + " on " + termText(g, t) + ": ";
    for (const item i : states.states[k].items) {
        const std::size_t p = index.productionOf(i);
        const symbol next = index.after(i);
        if (a.kind == actionKind::shift && next == t)
            return "shift " + std::to_string(a.target) + where + "the item " +
                   itemText(g, index, i) + " moves over " + termText(g, t) + " to state " +
                   std::to_string(a.target);
        if (a.kind == actionKind::accept && p == 0 && next == noSymbol)
            return "accept" + where + "the item " + itemText(g, index, i) +
                   " is complete, the whole text read";
        if (a.kind == actionKind::reduce && next == noSymbol &&
            static_cast<std::int32_t>(p) == a.target)
            return "reduce by " + std::to_string(p) + where + "the item " + itemText(g, index, i) +
                   " is complete, and " + followWhy(g, r, g.productions[p].lhs, t);
    }
    return "";
}

std::string gotoWhy(const grammar& g, const itemIndex& index, const lr0Collection& states,
                    std::size_t k, symbol n, std::int32_t to) {
    const auto& items = states.states[k].items;
    const auto* moving =
        std::find_if(items.begin(), items.end(), [&](item i) { return index.after(i) == n; });
    if (moving == items.end())
        return "";
    const std::string name(g.nameOf(n));
    return "goto " + std::to_string(to) + " in state " + std::to_string(k) + " after " + name +
           ": the item " + itemText(g, index, *moving) + " moves over " + name + " to state " +
           std::to_string(to);
}

}  // namespace grammar
