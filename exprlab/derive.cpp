/*
 * Builds a syntax graph from a grammar and its selection sets, and gathers that graph with names,
 * sets and table rows into the vocabulary for tracing. walkGraphOf works in two passes: it first
 * numbers every state, then fills them in, because a state may point at one that comes later.
 * labVocabulary calls it and adds the selection sets and, for each state of the chosen parse
 * table, the terminals that have an action.
 */
#include "exprlab/derive.h"

#include "grammar/notation/writer.h"

namespace exprlab {

namespace {

using grammar::symbol;
using tablecheck::graphData;

// The states each alternative takes: one a symbol, one for the empty one.
std::size_t statesOf(const grammar::production& p) {
    // An empty alternative still needs a state to return from, so it counts as 1. The numbering
    // and the filling below both use this count and must agree on it.
    return p.rhs.empty() ? 1 : p.rhs.size();
}

}  // namespace

// Production 0 gets no states; selections is indexed by production number. Take 1: E -> E + T, 2:
// E -> T, 3: T -> a. The choice states are 0, 1 and 2; production 1 then takes states 3 to 5,
// production 2 state 6 and production 3 state 7, 8 in all.
tablecheck::graphData walkGraphOf(const grammar::grammar& g,
                                  const std::vector<grammar::termSet>& selections) {
    graphData d;
    const std::size_t productions = g.productions.size();
    // Where each production's choice state and first action state stand.
    std::vector<std::uint32_t> choiceOf(productions, 0);
    std::vector<std::uint32_t> firstOf(productions, 0);
    std::uint32_t next = 0;
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        // The start is recorded before the loop moves next on, so it is the nonterminal's first
        // choice state. Its alternatives then get consecutive numbers, which testOrNext relies on
        // to reach the next one.
        d.starts.push_back({n, next});
        for (const std::size_t p : g.alternativesOf(n))
            choiceOf[p] = next++;
    }
    for (std::size_t p = 1; p < productions; ++p) {
        firstOf[p] = next;
        next += static_cast<std::uint32_t>(statesOf(g.productions[p]));
    }
    d.entries.resize(next);
    d.requiredTerms.assign(next, tablecheck::noTerm);
    d.diagrams.assign(next, grammar::noSymbol);
    // Choice states are numbered first, so a choice state's number is also its index here; the
    // action states have no entry.
    d.choices.resize(productions - 1);
    const auto entryOf = [&](symbol n) { return d.startOf(n); };
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        const auto alternatives = g.alternativesOf(n);
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            const std::size_t p = alternatives[i];
            const std::uint32_t c = choiceOf[p];
            const auto hit = static_cast<std::int32_t>(firstOf[p]);
            // In the example, state 0 tests for production 1 and goes on to state 1 on a miss,
            // while state 1 is the last for E and tests without a next.
            d.entries[c] =
                i + 1 < alternatives.size() ? tablecheck::testOrNext(hit) : tablecheck::test(hit);
            d.choices[c] = selections[p];
            d.diagrams[c] = n;
        }
    }
    for (std::size_t p = 1; p < productions; ++p) {
        const grammar::production& by = g.productions[p];
        const auto at = static_cast<std::int32_t>(firstOf[p]);
        for (std::size_t k = 0; k < statesOf(by); ++k) {
            const auto s = static_cast<std::uint32_t>(at + static_cast<std::int32_t>(k));
            // Also true for an empty right side, but that case leaves the loop body before last is
            // read.
            const bool last = k + 1 >= by.rhs.size();
            d.diagrams[s] = by.lhs;
            if (by.rhs.empty()) {
                d.entries[s] = tablecheck::ret(static_cast<std::int32_t>(s));
                continue;
            }
            const symbol x = by.rhs[k];
            if (g.isTerminal(x)) {
                d.requiredTerms[s] = x;
                d.entries[s] = last ? tablecheck::acceptRet(static_cast<std::int32_t>(s))
                                    : tablecheck::accept(static_cast<std::int32_t>(s) + 1);
            } else {
                const auto callee = static_cast<std::int32_t>(entryOf(x));
                // In the example, state 3 calls E at state 0 and resumes at 4, which accepts "+"
                // and goes to 5; state 5 jumps to T at state 2.
                d.entries[s] = last ? tablecheck::jump(callee) : tablecheck::call(callee);
            }
        }
    }
    return d;
}

exprtrace::vocabulary labVocabulary(const grammar::analysis& a, grammar::lrClass table) {
    exprtrace::vocabulary v{a.rules,
                            walkGraphOf(a.rules, a.selections),
                            {},
                            {},
                            "derived walk",
                            "derived descent",
                            "derived shift-reduce parse",
                            "derived LL(1) parse",
                            a.derivedLexer};
    // The table is named only when it is not the SLR(1) one, so the plain name stands for SLR(1).
    if (table != grammar::lrClass::slr1)
        v.shiftRunner += std::string(" on the ") + grammar::nameOf(table) + " table";
    // Starts at 1, so each set's place in the list is its production number less one, the same
    // order as the choice states when the alternatives are numbered in turn.
    for (std::size_t p = 1; p < a.rules.productions.size(); ++p)
        v.sets.push_back(
            {"select(" + grammar::productionText(a.rules, p) + ")",
             static_cast<std::uint32_t>(a.rules.nonterminalIndex(a.rules.productions[p].lhs)),
             a.selections[p]});
    const grammar::parseTable* shifts = grammar::tableFor(a, table);
    if (shifts == nullptr)
        shifts = &a.slr.cells;
    for (std::size_t k = 0; k < shifts->states; ++k) {
        // A set with one bit per terminal: a terminal is in when its cell holds at least one
        // action, so a cell in conflict counts once like any other.
        grammar::termSet row = 0;
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            row |= shifts->at(k, t).empty() ? 0 : grammar::only(t);
        v.shiftRows.push_back(row);
    }
    return v;
}

}  // namespace exprlab
