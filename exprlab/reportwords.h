// reportwords: the words and lists the reports share (the text, the JSON
// and the pictures of an analysis and its runs): the symbols a learner
// wrote, lists joined as a sentence joins them, an action's and a missing
// example's words.
#pragma once

#include "grammar/analysis.h"
#include "grammar/limits.h"
#include "grammar/notation/writer.h"

#include <functional>
#include <string>
#include <vector>

namespace exprlab::reportwords {

using grammar::actionText;
using grammar::symbol;

// The nonterminals a learner wrote, the augmented start left out.
inline std::vector<symbol> nonterminals(const grammar::grammar& g) {
    std::vector<symbol> out;
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        out.push_back(n);
    return out;
}

// Each item of a list as a text.
template <class list, class textOf>
std::vector<std::string> texts(const list& items, const textOf& text) {
    std::vector<std::string> out(items.size());
    std::transform(items.begin(), items.end(), out.begin(), text);
    return out;
}

// A line for each item, after the lines there are.
template <class list, class lineOf>
void addLines(std::vector<std::string>& out, const list& items, const lineOf& line) {
    std::transform(items.begin(), items.end(), std::back_inserter(out), line);
}

// The grammar's terminals, the end first.
inline std::vector<symbol> terminalsOf(const grammar::grammar& g) {
    std::vector<symbol> out(static_cast<std::size_t>(g.terminalCount()));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

inline std::vector<std::string> names(const grammar::grammar& g,
                                      const std::vector<symbol>& symbols) {
    return texts(symbols, [&](symbol s) { return std::string(g.nameOf(s)); });
}

inline std::vector<std::string> actionTexts(const std::vector<grammar::action>& actions) {
    return texts(actions, actionText);
}

// An LL(1) cell's ways, as its counterexample names them.
inline std::vector<std::string> productionNames(const std::vector<std::size_t>& alternatives) {
    return texts(alternatives, [](std::size_t p) { return "production " + std::to_string(p); });
}

inline std::vector<symbol> those(const grammar::analysis& a,
                                 const std::function<bool(symbol)>& holds) {
    std::vector<symbol> out;
    for (const symbol n : nonterminals(a.rules))
        if (holds(n))
            out.push_back(n);
    return out;
}

inline std::vector<std::string> termNames(const grammar::grammar& g, grammar::termSet set) {
    std::vector<std::string> out;
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (grammar::holds(set, t))
            out.emplace_back(g.shortNameOf(t));
    return out;
}

inline std::string joined(const std::vector<std::string>& items, const char* between = " ") {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : between) + s;
    return out;
}

// "1", "1 and 2", "1, 2 and 3".
inline std::string listed(const std::vector<std::string>& items, const char* last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0                  ? ""
                : i + 1 == items.size() ? std::string(" ") + last + " "
                                        : ", ") +
               items[i];
    return out;
}

// Why a conflict has no example, in a sentence: of a cell of the LL(1)
// table, met by the descent, or of a state of an LR table.
inline std::string missingText(grammar::missing why, bool topDown = false) {
    switch (why) {
    case grammar::missing::noText:
        return "a symbol on every way there derives no text";
    case grammar::missing::tooLong:
        return "the shortest way there is longer than the " +
               std::to_string(grammar::maxExampleLexemes) + " lexemes the lab writes out";
    case grammar::missing::unexplained:
        return "not sought: past the first " + std::to_string(grammar::maxExplainedCells) +
               " cells in conflict of the class, which the lab explains";
    default:
        if (topDown)
            return "every way found to the nonterminal has another terminal next: this one "
                   "follows it elsewhere, never where the descent meets it";
        return "every way found into the state needs, at a reduction on the way, a lookahead "
               "other than the one the conflict is on";
    }
}

inline std::string exampleOf(const grammar::grammar& g,
                             const std::optional<grammar::terminals>& example, grammar::missing why,
                             bool topDown = false) {
    return example ? "\"" + grammar::exampleText(g, *example) + "\""
                   : "none (" + missingText(why, topDown) + ")";
}

// An LR(1) state, with the LR(0) state whose items it has, which the tables
// show.
inline std::string lr1StateText(const grammar::analysis& a, std::size_t state) {
    return "state " + std::to_string(state) + " (LR(0) state " +
           std::to_string(a.lr1.states[state].core) + "'s items)";
}

inline std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// Why the precedences chose what a cell keeps.
inline std::string precedenceReason(const grammar::analysis& a,
                                    const grammar::precedenceChoice& c) {
    const grammar::grammar& g = a.rules;
    const std::string t(g.notationOf(c.terminal));
    const std::size_t p = c.by;
    const grammar::seq<symbol>& rhs = g.productions[p].rhs;
    const auto last =
        std::find_if(std::make_reverse_iterator(rhs.end()), std::make_reverse_iterator(rhs.begin()),
                     [&](symbol x) { return g.isTerminal(x); });
    const std::string by(g.notationOf(*last));
    const grammar::precedence pt = g.precedenceOf(c.terminal);
    const grammar::precedence pp = g.productionPrecedence(p);
    const std::string production = grammar::notationText(g, p);
    if (pp.level > pt.level)
        return by + ", the last terminal of " + production + ", binds tighter than " + t;
    if (pt.level > pp.level)
        return t + " binds tighter than " + by + ", the last terminal of " + production;
    const std::string alike = t == by ? t : t + " and " + by + " bind alike and";
    switch (pt.assoc) {
    case grammar::associativity::left:
        return alike + (t == by ? " groups" : " group") + " to the left";
    case grammar::associativity::right:
        return alike + (t == by ? " groups" : " group") + " to the right";
    default:
        return alike + (t == by ? " does not group" : " do not group") + ": " + t + " is %nonassoc";
    }
}

// "A calls B, which calls A": each step of a cycle by its verb.
inline std::string cycleText(const grammar::grammar& g, const grammar::cycle& c, const char* verb) {
    std::string out(g.nameOf(c.through[0]));
    for (std::size_t i = 1; i < c.through.size(); ++i)
        out += std::string(i == 1 ? " " : ", which ") + verb + " " +
               std::string(g.nameOf(c.through[i]));
    return out + (c.through.size() == 1 ? " " : ", which ") + verb + " " +
           std::string(g.nameOf(c.through[0]));
}

inline std::string cycleProductions(const grammar::grammar& g, const grammar::cycle& c) {
    return joined(
        texts(c.productions, [&](std::size_t k) { return grammar::productionText(g, k); }), ", ");
}

// "E -> E "+" T: E calls E again before it reads a lexeme", or for a cycle
// of several, every production and then "A calls B, which calls A again
// before it reads a lexeme".
inline std::string leftRecursionSentence(const grammar::grammar& g, const grammar::cycle& c) {
    return cycleProductions(g, c) + ": " + cycleText(g, c, "calls") +
           " again before it reads a lexeme";
}

// "S -> S: S derives S alone, so that reductions by them could go on for
// ever".
inline std::string selfCycleSentence(const grammar::grammar& g, const grammar::cycle& c) {
    return cycleProductions(g, c) + ": " + cycleText(g, c, "derives") +
           " alone, so that reductions by them could go on for ever";
}

inline std::string chosenText(const grammar::precedenceChoice& c) {
    return c.chosen ? actionText(*c.chosen) : "error";
}

}  // namespace exprlab::reportwords
