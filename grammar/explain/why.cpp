#include "grammar/explain/why.h"

#include "grammar/notation/writer.h"
#include "grammar/sets/fixpoint.h"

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

chain chainOf(const table& by, symbol n, symbol t, bool firstSets, const grammar& g) {
    chain out;
    for (std::optional<link> l = by[at(n)][at(t)]; l;) {
        out.push_back(l->where);
        if (l->next == noSymbol)
            break;
        const symbol m = firstSets ? symbolAt(g, l->where) : prod(g, l->where.first).lhs;
        l = by[at(m)][at(t)];
    }
    return out;
}

std::vector<std::int32_t> nullableBy(const grammar& g) {
    std::vector<std::int32_t> by(at(g.symbolCnt()), -1);
    untilStill(by.size(), [&] {
        bool grew = false;
        std::vector<std::int32_t> now = by;
        for (std::size_t p = 0; p < g.productions.size(); ++p) {
            const production& x = g.productions[p];
            if (now[at(x.lhs)] >= 0)
                continue;
            if (std::all_of(x.rhs.begin(), x.rhs.end(),
                            [&](symbol s) { return !g.isTerminal(s) && by[at(s)] >= 0; })) {
                now[at(x.lhs)] = static_cast<std::int32_t>(p);
                grew = true;
            }
        }
        by = std::move(now);
        return grew;
    });
    return by;
}

table firstLinks(const grammar& g, const std::vector<std::int32_t>& empty) {
    const std::size_t terms = at(g.terminalCount());
    table by(at(g.symbolCnt()), std::vector<std::optional<link>>(terms));
    untilStill(by.size() * terms, [&] {
        bool grew = false;
        table now = by;
        for (std::size_t p = 0; p < g.productions.size(); ++p) {
            const production& x = g.productions[p];
            for (std::size_t i = 0; i < x.rhs.size(); ++i) {
                const place here{static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)};
                const symbol s = x.rhs[i];
                if (g.isTerminal(s)) {
                    if (!now[at(x.lhs)][at(s)]) {
                        now[at(x.lhs)][at(s)] = link{here, noSymbol};
                        grew = true;
                    }
                    break;
                }
                for (std::size_t t = 0; t < terms; ++t)
                    if (by[at(s)][t] && !now[at(x.lhs)][t]) {
                        now[at(x.lhs)][t] = link{here, s};
                        grew = true;
                    }
                if (empty[at(s)] < 0)
                    break;
            }
        }
        by = std::move(now);
        return grew;
    });
    return by;
}

table followLinks(const grammar& g, const grammarSets& s) {
    const std::size_t terms = at(g.terminalCount());
    table by(at(g.symbolCnt()), std::vector<std::optional<link>>(terms));
    by[at(g.start())][0] = link{{0, 0}, noSymbol};
    // What follows a place directly, by FIRST of the rest, in the first round.
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        const production& x = g.productions[p];
        for (std::size_t i = 0; i < x.rhs.size(); ++i) {
            if (g.isTerminal(x.rhs[i]))
                continue;
            termSet rest = 0;
            (void)firstOfRest(s, x.rhs, i + 1, rest);
            for (std::size_t t = 0; t < terms; ++t)
                if (holds(rest, static_cast<symbol>(t)) && !by[at(x.rhs[i])][t])
                    by[at(x.rhs[i])][t] = link{
                        {static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)}, noSymbol};
        }
    }
    untilStill(by.size() * terms, [&] {
        bool grew = false;
        table now = by;
        for (std::size_t p = 1; p < g.productions.size(); ++p) {
            const production& x = g.productions[p];
            for (std::size_t i = 0; i < x.rhs.size(); ++i) {
                termSet rest = 0;
                if (g.isTerminal(x.rhs[i]) || !firstOfRest(s, x.rhs, i + 1, rest))
                    continue;
                for (std::size_t t = 0; t < terms; ++t)
                    if (by[at(x.lhs)][t] && !now[at(x.rhs[i])][t]) {
                        now[at(x.rhs[i])][t] = link{
                            {static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)}, x.lhs};
                        grew = true;
                    }
            }
        }
        by = std::move(now);
        return grew;
    });
    return by;
}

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

reasons reasonsOf(const grammar& g, const grammarSets& s) {
    reasons r;
    r.nullableBy = nullableBy(g);
    const table firsts = firstLinks(g, r.nullableBy);
    const table follows = followLinks(g, s);
    r.first.resize(at(g.symbolCnt()));
    r.follow.resize(at(g.symbolCnt()));
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        r.first[at(n)].resize(at(g.terminalCount()));
        r.follow[at(n)].resize(at(g.terminalCount()));
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            r.first[at(n)][at(t)] = chainOf(firsts, n, t, true, g);
            r.follow[at(n)][at(t)] = chainOf(follows, n, t, false, g);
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
