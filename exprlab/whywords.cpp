/*
 * Puts into one sentence why a single fact about a grammar holds: a nullable nonterminal, a member
 * of FIRST or FOLLOW, or a table entry. The evidence is a chain of places, each a production and a
 * position in its right side, and the FIRST and FOLLOW sentences walk it link by link. The table
 * sentences build on those: an LL(1) entry leads to a FIRST or FOLLOW reason, and a reduce ends
 * with the FOLLOW reason for its left side. The set functions expect a fact that holds, since they
 * word the chain they find without testing it.
 */
#include "exprlab/whywords.h"

#include "grammar/notation/writer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace exprlab {

namespace {

using namespace ::grammar;
using rules = ::grammar::grammar;

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

const production& prod(const rules& g, std::int32_t p) {
    return g.productions[static_cast<std::size_t>(p)];
}

// The place has to name a symbol that exists: neither the production nor the position is checked.
symbol symbolAt(const rules& g, place p) {
    return prod(g, p.first).rhs[static_cast<std::size_t>(p.second)];
}

std::string named(const rules& g, symbol s) {
    return g.isTerminal(s) ? termText(g, s) : std::string(g.nameOf(s));
}

// The symbols of production p before position i, which vanish.
std::string before(const rules& g, place p) {
    std::string out;
    const auto& rhs = prod(g, p.first).rhs;
    for (std::int32_t k = 0; k < p.second; ++k)
        out += (out.empty() ? "" : " ") + named(g, rhs[static_cast<std::size_t>(k)]);
    return out;
}

// Starts one past the place, so the symbol there is not included. An empty result means that
// symbol is the last of its production, which followWhy reads as "ends".
std::string after(const rules& g, place p) {
    std::string out;
    const auto& rhs = prod(g, p.first).rhs;
    for (std::size_t k = static_cast<std::size_t>(p.second) + 1; k < rhs.size(); ++k)
        out += (out.empty() ? "" : " ") + named(g, rhs[k]);
    return out;
}

// The pieces are only viewed, so temporaries built in the call's argument list live long enough.
void add(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces)
        out += piece;
}

// Each link goes one production deeper, and the last one reaches the terminal. For a in FIRST(E)
// by E -> T and T -> a, the text says that the first begins with T and the second with a. Symbols
// skipped on the way are named, as the step holds only because they can vanish.
std::string firstChainText(const rules& g, const chain& c) {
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

std::string nullableWhy(const rules& g, const reasons& r, symbol n) {
    const std::int32_t p = r.nullableBy[at(n)];
    const std::string name(g.nameOf(n));
    if (p < 0)
        return name + " is not nullable: each of its productions has a terminal or a symbol that "
                      "does not vanish";
    // An empty production needs no further proof, so the clause about its symbols is added only
    // when it has some.
    return name + " is nullable: " + notationText(g, static_cast<std::size_t>(p)) +
           (prod(g, p).rhs.empty() ? "" : ", and each of its symbols can vanish");
}

std::string firstWhy(const rules& g, const reasons& r, symbol n, symbol t) {
    return termText(g, t) + " is in FIRST(" + std::string(g.nameOf(n)) +
           "): " + firstChainText(g, r.first[at(n)][at(t)]);
}

std::string followWhy(const rules& g, const reasons& r, symbol n, symbol t) {
    const chain& c = r.follow[at(n)][at(t)];
    std::string out = termText(g, t) + " is in FOLLOW(" + std::string(g.nameOf(n)) + "): ";
    // The nonterminal whose FOLLOW set the current link explains. It starts as n and climbs to the
    // left side of each production passed.
    symbol now = n;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const place& p = c[k];
        const std::string name(g.nameOf(now));
        const std::string rule = notationText(g, static_cast<std::size_t>(p.first));
        const std::string rest = after(g, p);
        // Every link but the last only hands the question up. With E -> E + T and F -> ( E ), the
        // reason for ) after T is that T ends the first rule, so what follows E follows T; the
        // last link then finds ) right after E.
        if (k + 1 < c.size()) {
            const std::string lhs(g.nameOf(prod(g, p.first).lhs));
            if (rest.empty())
                add(out, {name, " ends ", rule});
            else
                add(out, {name, " is followed by ", rest, ", which can vanish, in ", rule});
            add(out, {", so what follows ", lhs, " follows ", name, "; "});
        } else if (p.first == 0) {
            // Has to be tested before the next branch, which reads the symbol one past the place:
            // in production 0 the end of the text follows the start symbol without being looked up
            // there.
            add(out, {name, " is the start symbol, and the end of the text follows it"});
        } else if (prod(g, p.first).rhs[static_cast<std::size_t>(p.second) + 1] == t) {
            add(out, {termText(g, t), " follows ", name, " in ", rule});
        } else {
            // Here t is not the next symbol itself but can begin what comes after, so the whole
            // rest is quoted.
            add(out, {termText(g, t), " begins what follows ", name, ", ", rest, ", in ", rule});
        }
        now = prod(g, p.first).lhs;
    }
    return out;
}

std::string ll1Why(const rules& g, const grammarSets& s, const reasons& r, std::size_t p,
                   symbol t) {
    const production& x = g.productions[p];
    const std::string cell = "[" + std::string(g.nameOf(x.lhs)) + ", " + termText(g, t) + "]";
    termSet begins = 0;
    // Fills begins with the terminals that can begin the right side and tells whether all of it
    // can vanish; the two decide between the FIRST and the FOLLOW explanation.
    const bool vanishes = firstOfRest(s, x.rhs, 0, begins);
    const std::string head = "production " + std::to_string(p) + " is in " + cell + ": ";
    if (holds(begins, t)) {
        for (std::size_t i = 0; i < x.rhs.size(); ++i) {
            const symbol y = x.rhs[i];
            // The leftmost symbol that is t or has t in its FIRST set. It stands no later than the
            // one that put t into begins, so whatever precedes it can vanish, as the sentence
            // claims.
            if (y == t || (!g.isTerminal(y) && !r.first[at(y)][at(t)].empty())) {
                const std::string vanish =
                    before(g, {static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)});
                return head + termText(g, t) + " begins " + notationText(g, p) +
                       (vanish.empty() ? "" : ", after " + vanish + ", which can vanish") +
                       (y == t ? "" : "; " + firstWhy(g, r, y, t));
            }
        }
    }
    // Reached when t does not begin the right side: the production is then in the cell because it
    // can vanish and t follows its left side.
    return head + notationText(g, p) + (vanishes ? " derives the empty text" : "") + ", and " +
           followWhy(g, r, x.lhs, t);
}

std::string actionWhy(const rules& g, const itemIndex& index, const lr0Collection& states,
                      const reasons& r, std::size_t k, symbol t, const action& a) {
    const std::string where = " in state " + std::to_string(k) + " on " + termText(g, t) + ": ";
    for (const item i : states.states[k].items) {
        const std::size_t p = index.productionOf(i);
        // The symbol the item's dot stands before, or noSymbol when the item is complete.
        const symbol next = index.after(i);
        // Several items may move over t, all into the same state, so the first one found is enough
        // to explain the shift.
        if (a.kind == actionKind::shift && next == t)
            return "shift " + std::to_string(a.target) + where + "the item " +
                   itemText(g, index, i) + " moves over " + termText(g, t) + " to state " +
                   std::to_string(a.target);
        if (a.kind == actionKind::accept && p == 0 && next == noSymbol)
            return "accept" + where + "the item " + itemText(g, index, i) +
                   " is complete, the whole text read";
        // The production must match the action's target: where two complete items conflict in a
        // state, each reduce then cites its own item.
        if (a.kind == actionKind::reduce && next == noSymbol &&
            static_cast<std::int32_t>(p) == a.target)
            return "reduce by " + std::to_string(p) + where + "the item " + itemText(g, index, i) +
                   " is complete, and " + followWhy(g, r, g.productions[p].lhs, t);
    }
    // No item of the state accounts for the action, so there is no sentence to give.
    return "";
}

std::string gotoWhy(const rules& g, const itemIndex& index, const lr0Collection& states,
                    std::size_t k, symbol n, std::int32_t to) {
    const auto& items = states.states[k].items;
    const auto* moving =
        std::find_if(items.begin(), items.end(), [&](item i) { return index.after(i) == n; });
    // Without an item that moves over n there is no such GOTO, and the answer is empty, as in
    // actionWhy.
    if (moving == items.end())
        return "";
    const std::string name(g.nameOf(n));
    return "goto " + std::to_string(to) + " in state " + std::to_string(k) + " after " + name +
           ": the item " + itemText(g, index, *moving) + " moves over " + name + " to state " +
           std::to_string(to);
}

}  // namespace exprlab
