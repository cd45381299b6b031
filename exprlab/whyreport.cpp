/*
 * Writes out why each set member and table cell of a grammar is there, in three forms: the bare
 * chains as JSON, sentences under headings, and sentences keyed by member and cell. The set parts
 * share one walk, members, which hands each non-empty chain to a callback, nonterminal by
 * nonterminal; the sentences themselves come from the wording functions. For the text and the
 * keyed sentences, the overload that takes a writer does the work, and the one that returns a
 * value collects what it writes. JSON is built in nested order, so each object or array opened has
 * to be closed before its parent.
 */
#include "exprlab/whyreport.h"

#include "exprtrace/jsonline.h"

#include <algorithm>
#include <string_view>

namespace exprlab {

namespace {

using grammar::symbol;

// For real symbols only: a negative value would wrap to a huge index.
std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

std::string termName(const grammar::grammar& g, symbol t) {
    return std::string(g.shortNameOf(t));
}

// Every member of a set of a nonterminal, with its chain.
template <class each>
void members(const grammar::analysis& a, const grammar::reasons& r, bool follow, each&& f) {
    const grammar::grammar& g = a.rules;
    // Starts one past the augmented symbol, so its own sets are not reported. The nonterminal is
    // the outer loop, and the JSON writers depend on that to keep all members of one nonterminal
    // together.
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            // The chain doubles as the membership test: an empty one means t is not in the set of
            // n. The callback gets a reference into r, not a copy.
            const grammar::chain& c = follow ? r.follow[at(n)][at(t)] : r.first[at(n)][at(t)];
            if (!c.empty())
                f(n, t, c);
        }
}

void setJson(exprtrace::jsonLine& j, const grammar::analysis& a, const grammar::reasons& r,
             bool follow) {
    const grammar::grammar& g = a.rules;
    j.key(follow ? "follow" : "first").object();
    // The nonterminal whose object is now open, or noSymbol before the first. A nonterminal with
    // an empty set never reaches the callback, so it gets no key at all.
    symbol open = grammar::noSymbol;
    members(a, r, follow, [&](symbol n, symbol t, const grammar::chain& c) {
        // A change of nonterminal closes the object before it and opens the next; this works only
        // because members does not come back to an earlier one.
        if (n != open) {
            if (open != grammar::noSymbol)
                j.close();
            j.key(g.nameOf(n)).object();
            open = n;
        }
        j.key(termName(g, t)).array();
        // A place becomes a pair of production and position: the second right-side symbol of
        // production 3 is [3, 1].
        for (const grammar::place& p : c)
            j.array().value(p.first).value(p.second).close();
        j.close();
    });
    // The last object has no successor to close it. If the set walk reported nothing, none was
    // opened, and closing here would end the parent too early.
    if (open != grammar::noSymbol)
        j.close();
    j.close();
}

// Why each action of an SLR(1) cell is there, in the cell's order.
std::vector<std::string> actionWhys(const grammar::analysis& a, const grammar::reasons& r,
                                    std::size_t k, symbol t) {
    // A cell with a conflict holds several actions and gives as many sentences; an empty cell
    // gives none, which callers use to leave it out.
    const auto& cell = a.slr.cells.at(k, t);
    std::vector<std::string> out(cell.size());
    std::transform(cell.begin(), cell.end(), out.begin(), [&](const grammar::action& act) {
        return actionWhy(a.rules, a.items, a.lr0, r, k, t, act);
    });
    return out;
}

}  // namespace

std::string whyJson(const grammar::analysis& a, const grammar::reasons& r) {
    const grammar::grammar& g = a.rules;
    exprtrace::jsonLine j;
    j.object().key("why").object().key("nullable").object();
    // A negative nullableBy marks a nonterminal that cannot vanish; it is left out here, as there
    // is no production to give.
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        if (r.nullableBy[at(n)] >= 0)
            j.member(g.nameOf(n), r.nullableBy[at(n)]);
    j.close();
    setJson(j, a, r, false);
    setJson(j, a, r, true);
    return j.done();
}

void whyText(const grammar::analysis& a, const grammar::reasons& r,
             const std::function<void(const std::string&)>& write) {
    const grammar::grammar& g = a.rules;
    write("");
    write("Why");
    write("  nullable");
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        if (r.nullableBy[at(n)] >= 0)
            write("    " + nullableWhy(g, r, n));
    write("  FIRST");
    members(a, r, false, [&](symbol n, symbol t, const grammar::chain&) {
        write("    " + firstWhy(g, r, n, t));
    });
    write("  FOLLOW");
    members(a, r, true, [&](symbol n, symbol t, const grammar::chain&) {
        write("    " + followWhy(g, r, n, t));
    });
    write("  LL(1) table");
    // Production 0 is the augmented start's own, which no LL(1) cell is asked about, so the count
    // starts at 1.
    for (std::size_t p = 1; p < g.productions.size(); ++p)
        for (symbol t = 0; t < g.terminalCount(); ++t)
            if (grammar::holds(a.selections[p], t))
                write("    " + ll1Why(g, a.sets, r, p, t));
    write("  SLR(1) table");
    for (std::size_t k = 0; k < a.slr.cells.states; ++k) {
        for (symbol t = 0; t < g.terminalCount(); ++t)
            for (const std::string& why : actionWhys(a, r, k, t))
                write("    " + why);
        // GOTO columns count nonterminals from the augmented symbol: if that is symbol 7, column 2
        // is symbol 9. A negative entry means there is no move.
        for (std::size_t n = 0; n < a.slr.cells.nonterminals; ++n)
            if (a.slr.cells.go(k, n) >= 0)
                write("    " + gotoWhy(g, a.items, a.lr0, k, g.augmented() + static_cast<symbol>(n),
                                       a.slr.cells.go(k, n)));
    }
}

std::vector<std::string> whyText(const grammar::analysis& a, const grammar::reasons& r) {
    std::vector<std::string> out;
    whyText(a, r, [&](const std::string& line) { out.push_back(line); });
    return out;
}

std::string reasonsJson(const grammar::analysis& a, const grammar::reasons& r) {
    std::string line;
    reasonsJson(a, r, {}, [&](std::string_view piece) { line += piece; });
    return line;
}

// Pieces go to write as the line grows, so the whole text need not be held at once.
void reasonsJson(const grammar::analysis& a, const grammar::reasons& r, stateRange rows,
                 const exprtrace::jsonLine::writer& write) {
    const grammar::grammar& g = a.rules;
    exprtrace::jsonLine j(write);
    j.object().key("reasons").object().key("nullable").object();
    // Every nonterminal after the augmented one gets a sentence, including those that cannot
    // vanish, which whyJson leaves out; nullableWhy words both cases.
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        j.member(g.nameOf(n), nullableWhy(g, r, n));
    j.close();
    for (const bool follow : {false, true}) {
        j.key(follow ? "follow" : "first").object();
        symbol open = grammar::noSymbol;
        members(a, r, follow, [&](symbol n, symbol t, const grammar::chain&) {
            // The same open-and-close grouping as in setJson, with a sentence for each member in
            // place of its chain.
            if (n != open) {
                if (open != grammar::noSymbol)
                    j.close();
                j.key(g.nameOf(n)).object();
                open = n;
            }
            j.member(termName(g, t), follow ? followWhy(g, r, n, t) : firstWhy(g, r, n, t));
        });
        if (open != grammar::noSymbol)
            j.close();
        j.close();
    }
    j.key("ll1").object();
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            // Two productions in one cell are an LL(1) conflict; each gets its own sentence, in
            // the cell's order, under the one key.
            const std::vector<std::size_t>& cell = grammar::ll1Cell(a, n, t);
            std::vector<std::string> texts(cell.size());
            std::transform(cell.begin(), cell.end(), texts.begin(),
                           [&](std::size_t p) { return ll1Why(g, a.sets, r, p, t); });
            if (!texts.empty())
                j.member(std::string(g.nameOf(n)) + " " + termName(g, t), texts);
        }
    j.close();
    cellReasonsJson(j, a, r, rows);
    (void)j.done();
}

// Expects an object to be open in j, adds the two keys to it, and leaves it open for the caller to
// close or add to.
void cellReasonsJson(exprtrace::jsonLine& j, const grammar::analysis& a, const grammar::reasons& r,
                     stateRange rows) {
    const grammar::grammar& g = a.rules;
    // Both loops below index the table by this range, so it is fitted to the number of states
    // first.
    rows = rows.within(a.slr.cells.states);
    j.key("action").object();
    for (std::size_t k = rows.from; k < rows.to; ++k)
        for (symbol t = 0; t < g.terminalCount(); ++t) {
            const std::vector<std::string> texts = actionWhys(a, r, k, t);
            if (!texts.empty())
                j.member(std::to_string(k) + " " + termName(g, t), texts);
        }
    j.close().key("goto").object();
    for (std::size_t k = rows.from; k < rows.to; ++k)
        for (std::size_t n = 0; n < a.slr.cells.nonterminals; ++n)
            if (a.slr.cells.go(k, n) >= 0) {
                const symbol s = g.augmented() + static_cast<symbol>(n);
                j.member(std::to_string(k) + " " + std::string(g.nameOf(s)),
                         gotoWhy(g, a.items, a.lr0, k, s, a.slr.cells.go(k, n)));
            }
    j.close();
}

}  // namespace exprlab
