/*
 * Turns a finished grammar analysis, and the runs made on it, into text, JSON and DOT graphs. The
 * text builders take the analysis and append their lines to a vector; analysisText calls them in a
 * fixed order, trims the lines and hands each section to a writer. The JSON builders write through
 * one jsonLine passed along by reference, so the order of key, object, array and close calls
 * decides the nesting. The SLR(1), LALR(1) and LR(1) classes share code by walking lrClasses,
 * whose rows hold a pointer to the matching table member. The LR(1) automaton may have been
 * refused as too large, so code that depends on it looks at a.lr1.complete first.
 */
#include "exprlab/report.h"

#include "exprlab/counterreport.h"
#include "exprlab/derive.h"
#include "exprlab/loops.h"
#include "exprlab/meets.h"

#include "exprtrace/columns.h"
#include "exprtrace/jsonline.h"
#include "pictures/pictures.h"

#include "grammar/limits.h"
#include "grammar/notation/warnings.h"
#include "grammar/notation/writer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <numeric>

namespace exprlab {

namespace {

using exprtrace::jsonLine;
using exprtrace::padded;
using exprtrace::right;
using grammar::actionText;
using grammar::symbol;

// The nonterminals a learner wrote, the augmented start left out.
std::vector<symbol> nonterminals(const grammar::grammar& g) {
    // Relies on the symbol numbering: everything above the augmented start is a nonterminal. The
    // ascending order is also the order of the rows and GOTO columns, so a head and its cells must
    // both be built from this list to line up.
    std::vector<symbol> out;
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n)
        out.push_back(n);
    return out;
}

// Each item of a list as a text.
template <class list, class textOf>
std::vector<std::string> texts(const list& items, const textOf& text) {
    // The result is sized first and filled in place, so the list needs size, begin and end but no
    // index. Item sets, right sides and plain vectors all pass through here; what text returns
    // must be assignable to a string.
    std::vector<std::string> out(items.size());
    std::transform(items.begin(), items.end(), out.begin(), text);
    return out;
}

// A line for each item, after the lines there are.
template <class list, class lineOf>
void addLines(std::vector<std::string>& out, const list& items, const lineOf& line) {
    // Appends where texts would start afresh, because the section already holds its heading by the
    // time the items are added.
    std::transform(items.begin(), items.end(), std::back_inserter(out), line);
}

// The grammar's terminals, the end first.
std::vector<symbol> terminalsOf(const grammar::grammar& g) {
    std::vector<symbol> out(static_cast<std::size_t>(g.terminalCount()));
    // Terminals are numbered from 0 without gaps, so counting up gives them all, with the end at
    // 0.
    std::iota(out.begin(), out.end(), 0);
    return out;
}

// Full names, in the order given; termNames uses the short ones, which suit table heads and sets.
std::vector<std::string> names(const grammar::grammar& g, const std::vector<symbol>& symbols) {
    return texts(symbols, [&](symbol s) { return std::string(g.nameOf(s)); });
}

// Spells out actions for sentences and JSON; the narrow table cells use the shorthand of cellText
// instead.
std::vector<std::string> actionTexts(const std::vector<grammar::action>& actions) {
    return texts(actions, actionText);
}

// Picks the nonterminals for which the test holds, in symbol order. As it starts from
// nonterminals, the augmented start cannot show up among the nullable, unproductive or unreachable
// ones.
std::vector<symbol> those(const grammar::analysis& a, const std::function<bool(symbol)>& holds) {
    std::vector<symbol> out;
    for (const symbol n : nonterminals(a.rules))
        if (holds(n))
            out.push_back(n);
    return out;
}

// Unpacks a terminal set by testing each terminal in turn, so the names come out in terminal
// order, the same order as the table columns. An empty set gives an empty list.
std::vector<std::string> termNames(const grammar::grammar& g, grammar::termSet set) {
    std::vector<std::string> out;
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (grammar::holds(set, t))
            out.emplace_back(g.shortNameOf(t));
    return out;
}

// Whether a separator is due is judged by the text so far, not by the position: "a", "b" with ", "
// gives "a, b", while an empty first item leaves no separator behind it, so "", "b" gives just
// "b".
std::string joined(const std::vector<std::string>& items, const char* between = " ") {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : between) + s;
    return out;
}

// "1", "1 and 2", "1, 2 and 3".
std::string listed(const std::vector<std::string>& items, const char* last) {
    // Here the position decides. The first item is tested before the last one, so a single item
    // gets no linking word; with "or", two items give "x or y" and three give "x, y or z".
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
std::string missingText(grammar::missing why, bool topDown = false) {
    switch (why) {
    case grammar::missing::noText:
        return "a symbol on every way there derives no text";
    case grammar::missing::tooLong:
        return "the shortest way there is longer than the " +
               std::to_string(grammar::maxExampleLexemes) + " lexemes the lab writes out";
    case grammar::missing::unexplained:
        return "not sought: past the first " + std::to_string(grammar::maxExplainedCells) +
               " cells in conflict of the class, which the lab explains";
    // The remaining reason is worded by the kind of parse: top-down speaks of the terminal after a
    // nonterminal, bottom-up of the lookahead at a reduction. Callers reporting LL(1) conflicts
    // must therefore pass topDown as true.
    default:
        if (topDown)
            return "every way found to the nonterminal has another terminal next: this one "
                   "follows it elsewhere, never where the descent meets it";
        return "every way found into the state needs, at a reduction on the way, a lookahead "
               "other than the one the conflict is on";
    }
}

std::string exampleOf(const grammar::grammar& g, const std::optional<grammar::terminals>& example,
                      grammar::missing why, bool topDown = false) {
    // The reason is looked up only when the example is absent, so why need not mean anything
    // beside an example that is there.
    return example ? "\"" + grammar::exampleText(g, *example) + "\""
                   : "none (" + missingText(why, topDown) + ")";
}

// An LR(1) state, with the LR(0) state whose items it has, which the tables
// show.
std::string lr1StateText(const grammar::analysis& a, std::size_t state) {
    // The first number indexes the LR(1) states, the second the LR(0) states. Several LR(1) states
    // can share one core, so a reader needs both to find the state in the tables: "state 12 (LR(0)
    // state 5's items)".
    return "state " + std::to_string(state) + " (LR(0) state " +
           std::to_string(a.lr1.states[state].core) + "'s items)";
}

// The sets and properties are indexed by the plain symbol number, so a nonterminal needs no
// offset. GOTO columns are different: they count nonterminals alone and go through
// nonterminalIndex.
std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// --- the text --------------------------------------------------------------

void grammarLines(const grammar::analysis& a, std::vector<std::string>& out) {
    // The numbers printed before the productions are the ones used later by the LL(1) cells and by
    // the r actions of the LR tables, so they must stay the plain index, with the augmented start
    // at 0.
    out.push_back("Grammar (" + std::to_string(a.rules.productions.size()) +
                  " productions, the augmented start first)");
    for (std::size_t p = 0; p < a.rules.productions.size(); ++p)
        out.push_back(right(std::to_string(p), 5) + "  " + grammar::productionText(a.rules, p));
}

// A table's lines: each column as wide as its widest cell and a blank
// more, and at least as wide as given, so that no name runs into the next.
std::vector<std::string> gridLines(const std::vector<std::vector<std::string>>& rows,
                                   std::vector<std::size_t> widths) {
    // The widths are taken by value and grown here before a line is built, since a late row may
    // hold the widest cell. A column given 8 whose longest cell is "s12/r3/r4", nine characters,
    // becomes 10. A row may be shorter than widths but not longer, as widths[c] is not extended.
    for (const std::vector<std::string>& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size() + 1);
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        // The last cell is padded like the others, which leaves blanks at the line's end;
        // analysisText removes them.
        for (std::size_t c = 0; c < row.size(); ++c)
            line += padded(row[c], widths[c]);
        lines.push_back(line);
    }
    return lines;
}

void setLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Sets");
    // The empty first cell is the indent: with a width of 2 it puts two blanks before each row.
    std::vector<std::vector<std::string>> rows{{"", "nonterminal", "nullable", "FIRST", "FOLLOW"}};
    const std::vector<symbol> all = nonterminals(a.rules);
    std::transform(all.begin(), all.end(), std::back_inserter(rows), [&](symbol n) {
        return std::vector<std::string>{"", std::string(a.rules.nameOf(n)),
                                        a.sets.nullable[at(n)] ? "yes" : "no",
                                        joined(termNames(a.rules, a.sets.first[at(n)])),
                                        joined(termNames(a.rules, a.sets.follow[at(n)]))};
    });
    // The widths are minimums. FOLLOW is the last column and nothing has to line up after it, so
    // it starts at 0 and takes just what its cells need.
    const std::vector<std::string> grid = gridLines(rows, {2, 14, 10, 28, 0});
    out.insert(out.end(), grid.begin(), grid.end());
    // A property that no nonterminal has gets no line at all, so an ordinary grammar ends its
    // section with the grid.
    const auto line = [&](const char* what, const std::vector<symbol>& which) {
        if (!which.empty())
            out.push_back("  " + std::string(what) + ": " + joined(names(a.rules, which), ", "));
    };
    // Productive and reachable are kept as flags for each symbol and are turned round here to list
    // the exceptions; left-recursive and cyclic come as ready lists of symbols.
    line("unproductive (derive no text)",
         those(a, [&](symbol n) { return !a.props.productive[at(n)]; }));
    line("unreachable from the start",
         those(a, [&](symbol n) { return !a.props.reachable[at(n)]; }));
    line("left-recursive", a.props.leftRecursive);
    line("cyclic (derive themselves alone)", a.props.cyclic);
}

// A table's head: a column for each terminal, after the first ones.
std::vector<std::string> terminalColumns(const grammar::grammar& g,
                                         std::vector<std::string> first) {
    // Appends to the leading cells the caller gives, since the LL(1) table has an indent and a
    // name before its terminals and the LR tables have a single state column.
    for (symbol t = 0; t < g.terminalCount(); ++t)
        first.emplace_back(g.shortNameOf(t));
    return first;
}

void ll1Lines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("LL(1) table (the productions each terminal selects)");
    std::vector<std::vector<std::string>> rows{terminalColumns(a.rules, {"", ""})};
    for (const symbol n : nonterminals(a.rules)) {
        std::vector<std::string> row{"", std::string(a.rules.nameOf(n))};
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            // A cell with no production gives an empty text, and one with several is a conflict
            // and shows them all: productions 2 and 5 appear as "2,5".
            row.push_back(joined(
                texts(grammar::ll1Cell(a, n, t), [](std::size_t p) { return std::to_string(p); }),
                ","));
        }
        rows.push_back(row);
    }
    std::vector<std::size_t> widths{2, 14};
    // Resizing keeps the two widths already there and gives 8 to the rest. The head row is the
    // measure, as it has a cell for each terminal: with five terminals there are seven widths.
    widths.resize(rows[0].size(), 8);
    const std::vector<std::string> grid = gridLines(rows, widths);
    out.insert(out.end(), grid.begin(), grid.end());
}

void itemLines(const grammar::analysis& a, std::vector<std::string>& out) {
    const grammar::itemIndex& items = a.items;
    out.emplace_back("");
    out.push_back("LR(0) item sets (" + std::to_string(a.lr0.states.size()) +
                  " states, each kernel first)");
    for (std::size_t k = 0; k < a.lr0.states.size(); ++k) {
        out.push_back("  state " + std::to_string(k));
        const grammar::lr0State& s = a.lr0.states[k];
        const auto line = [&](grammar::item i) {
            return "    " + grammar::itemText(a.rules, items, i);
        };
        // The kernel goes first, then the items it does not contain. Without the test a kernel
        // item that is also in the state's full set would be printed twice.
        addLines(out, s.kernel, line);
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                out.push_back(line(i));
    }
}

// s8, r2, acc; a conflict's actions joined by "/".
std::string cellText(const grammar::seq<grammar::action>& cell) {
    // The number after s is a state and the number after r a production, though both are read from
    // target. An empty cell gives an empty text, and a cell holding a shift to 5 and a reduction
    // by 2 gives "s5/r2".
    std::string out;
    for (const grammar::action& a : cell) {
        out += out.empty() ? "" : "/";
        out += a.kind == grammar::actionKind::shift    ? "s" + std::to_string(a.target)
               : a.kind == grammar::actionKind::reduce ? "r" + std::to_string(a.target)
                                                       : "acc";
    }
    return out;
}

// A table's lines: a row a state, its ACTION cells, then its GOTO cells.
void tableLines(const grammar::analysis& a, const std::string& title,
                const grammar::parseTable& table, std::vector<std::string>& out) {
    out.emplace_back("");
    out.push_back(title);
    std::vector<std::vector<std::string>> rows{terminalColumns(a.rules, {""})};
    // The bar takes a column of its own, between the last terminal and the first nonterminal. Each
    // row below adds the same bar, or its GOTO cells would slip one column to the left.
    rows[0].emplace_back("|");
    for (const symbol n : nonterminals(a.rules))
        rows[0].emplace_back(a.rules.nameOf(n));
    for (std::size_t k = 0; k < table.states; ++k) {
        std::vector<std::string> row{right(std::to_string(k), 7)};
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            row.push_back(cellText(table.at(k, t)));
        row.emplace_back("|");
        for (const symbol n : nonterminals(a.rules)) {
            // A negative target means there is no move on this nonterminal; it is left blank, as 0
            // is a real state number.
            const std::int32_t to = table.go(k, a.rules.nonterminalIndex(n));
            row.push_back(to < 0 ? "" : std::to_string(to));
        }
        rows.push_back(row);
    }
    // The widths are built in the order of the columns, because each resize fills only the new
    // places. With four terminals and three nonterminals that is 9 for the state, four times 8, 2
    // for the bar and three times 6: nine widths for the nine cells of the head.
    std::vector<std::size_t> widths{9};
    widths.resize(1 + static_cast<std::size_t>(a.rules.terminalCount()), 8);
    widths.push_back(2);
    widths.resize(rows[0].size(), 6);
    const std::vector<std::string> grid = gridLines(rows, widths);
    out.insert(out.end(), grid.begin(), grid.end());
}

// This is the first of the LR tables in the report, so its title explains s, r, acc and GOTO; the
// LALR(1) and LR(1) titles rely on that.
void slrLines(const grammar::analysis& a, std::vector<std::string>& out) {
    tableLines(a,
               "SLR(1) table (ACTION: s shifts to a state, r reduces by a production, "
               "acc accepts; GOTO after each nonterminal)",
               a.slr.cells, out);
}

// Item sets with the terminals each item may be followed by, a state's
// kernel first.
void aheadLines(const grammar::analysis& a, std::size_t states,
                const std::function<std::vector<grammar::itemAhead>(std::size_t)>& itemsOf,
                const std::function<std::string(std::size_t)>& stateName,
                std::vector<std::string>& out) {
    const grammar::itemIndex& items = a.items;
    // The items are asked for one state at a time and dropped after printing, so only one state's
    // items with their lookaheads are held here at once. The callbacks hide whether k counts LR(0)
    // or LR(1) states.
    for (std::size_t k = 0; k < states; ++k) {
        out.push_back("  " + stateName(k));
        const std::vector<grammar::itemAhead> stateItems = itemsOf(k);
        std::vector<std::vector<std::string>> rows(stateItems.size());
        std::transform(
            stateItems.begin(), stateItems.end(), rows.begin(), [&](const grammar::itemAhead& i) {
                return std::vector<std::string>{"", grammar::itemText(a.rules, items, i.at),
                                                "{ " + joined(termNames(a.rules, i.ahead)) + " }"};
            });
        // Each state gets a grid of its own, so the lookahead sets line up within a state, and one
        // long item does not push those of the other states to the right.
        const std::vector<std::string> grid = gridLines(rows, {4, 0, 0});
        out.insert(out.end(), grid.begin(), grid.end());
    }
}

void lalrLines(const grammar::analysis& a, std::vector<std::string>& out) {
    // Built once for the whole section and used by the callback for each state. The callback holds
    // it by reference, which works because aheadLines calls it before this function returns.
    const grammar::lookaheads la(a.rules, a.sets);
    out.emplace_back("");
    out.emplace_back("LALR(1) item sets (the LR(0) states, each item with the terminals that "
                     "may follow it)");
    aheadLines(
        a, a.lr0.states.size(),
        [&](std::size_t k) { return grammar::lalrItemsOf(la, a.lr0, a.lalrKernels, k); },
        [](std::size_t k) { return "state " + std::to_string(k); }, out);
    tableLines(a, "LALR(1) table (the LR(0) states; a complete item reduces on its lookaheads)",
               a.lalr.cells, out);
}

void lr1Lines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    // A refused automaton gives one line with the reason, and neither item sets nor a table
    // follow. The blank line above is added first, so the section is set apart either way.
    if (!a.lr1.complete) {
        out.push_back("LR(1) item sets: too large: " + a.lr1Refused);
        return;
    }
    const grammar::lookaheads la(a.rules, a.sets);
    out.push_back("LR(1) item sets (" + std::to_string(a.lr1.states.size()) +
                  " states, each kernel first, each item with the terminals that may follow it)");
    aheadLines(
        a, a.lr1.states.size(),
        [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k) { return lr1StateText(a, k); }, out);
    tableLines(a, "LR(1) table (its states as numbered above)", a.lr1Table.cells, out);
}

// Takes the noun in the singular and adds the s itself: 0 gives "yes", 1 with "cell" gives "no, 1
// cell in conflict", 3 gives "no, 3 cells in conflict".
std::string verdict(std::size_t conflicts, const char* what) {
    return conflicts == 0 ? "yes"
                          : "no, " + std::to_string(conflicts) + " " + what +
                                (conflicts == 1 ? "" : "s") + " in conflict";
}

// lr1: the states are canonical LR(1) states, named with their items'.
void cellLines(const grammar::analysis& a, const char* name,
               const std::vector<grammar::cellConflict>& conflicts, bool lr1,
               std::vector<std::string>& out) {
    // The name and its colon are padded to 9 to line up with the LL(1) and LR(0) lines, which
    // classLines writes with their blanks spelt out: "LL(1):" is six characters and three blanks
    // follow.
    out.push_back("  " + padded(std::string(name) + ":", 9) + verdict(conflicts.size(), "cell"));
    for (const grammar::cellConflict& c : conflicts) {
        // The flag decides how to read c.state. For canonical LR(1) it is a number in that
        // automaton and is shown with its core; for the other classes it already is the LR(0)
        // number the item sets are listed under.
        out.push_back("    " +
                      (lr1 ? lr1StateText(a, c.state) : "state " + std::to_string(c.state)) +
                      " on " + std::string(a.rules.shortNameOf(c.terminal)) + ": " +
                      listed(actionTexts(c.actions), "or") + "; example " +
                      exampleOf(a.rules, c.example, c.why));
        const std::vector<std::string> lines =
            counterexampleLines(a.rules, c.counter, actionTexts(c.actions));
        out.insert(out.end(), lines.begin(), lines.end());
    }
}

std::vector<std::string> productionNames(const std::vector<std::size_t>& alternatives) {
    // The labels for the counterexample of an LL(1) conflict, which lies between productions; the
    // LR classes pass the texts of the conflicting actions in the same place.
    return texts(alternatives, [](std::size_t p) { return "production " + std::to_string(p); });
}

void classLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Parser classes");
    out.push_back("  LL(1):   " + verdict(a.ll1.size(), "cell"));
    // LL(1) and LR(0) have conflict types of their own and are written out here; the classes in
    // lrClasses share one type and go through cellLines.
    for (const grammar::ll1Conflict& c : a.ll1) {
        const std::vector<std::string> alternatives =
            texts(c.alternatives, [](std::size_t p) { return std::to_string(p); });
        out.push_back("    " + std::string(a.rules.nameOf(c.nonterminal)) + " on " +
                      std::string(a.rules.shortNameOf(c.terminal)) + ": productions " +
                      listed(alternatives, "and") + "; example " +
                      exampleOf(a.rules, c.example, c.why, true));
        const std::vector<std::string> lines =
            counterexampleLines(a.rules, c.counter, productionNames(c.alternatives));
        out.insert(out.end(), lines.begin(), lines.end());
    }
    // LR(0) looks at no terminal, so its conflicts are counted by state, and the lines name no
    // terminal either.
    out.push_back("  LR(0):   " + verdict(a.lr0Conflicts.size(), "state"));
    addLines(out, a.lr0Conflicts, [&](const grammar::lr0Conflict& c) {
        return "    state " + std::to_string(c.state) + "; example " +
               exampleOf(a.rules, c.example, c.why);
    });
    // The LR(1) row is passed over when the automaton was refused, since its table would have no
    // conflicts to show and a "yes" would mislead. The branch below writes the refusal in its
    // place.
    for (const grammar::lrClassRow& row : grammar::lrClasses)
        if (row.of != grammar::lrClass::lr1 || a.lr1.complete)
            cellLines(a, row.name, (a.*row.table).conflicts, row.of == grammar::lrClass::lr1, out);
    if (a.lr1.complete) {
        out.push_back("  (LR(1) has " + std::to_string(a.lr1.states.size()) + " states, LR(0) " +
                      std::to_string(a.lr0.states.size()) + ")");
    } else {
        out.push_back("  LR(1):   too large: " + a.lr1Refused);
        out.push_back("  (LR(0) has " + std::to_string(a.lr0.states.size()) + " states)");
    }
}

// Why the precedences chose what a cell keeps.
std::string precedenceReason(const grammar::analysis& a, const grammar::precedenceChoice& c) {
    const grammar::grammar& g = a.rules;
    const std::string t(g.notationOf(c.terminal));
    const std::size_t p = c.by;
    const grammar::seq<symbol>& rhs = g.productions[p].rhs;
    // Finds the terminal that lends the production its precedence by searching the right side from
    // its end: in E + E it is the +, in ( E ) the closing bracket. The result is used at once, so
    // c.by must be a production with at least one terminal.
    const auto last =
        std::find_if(std::make_reverse_iterator(rhs.end()), std::make_reverse_iterator(rhs.begin()),
                     [&](symbol x) { return g.isTerminal(x); });
    const std::string by(g.notationOf(*last));
    const grammar::precedence pt = g.precedenceOf(c.terminal);
    const grammar::precedence pp = g.productionPrecedence(p);
    const std::string production = grammar::notationText(g, p);
    // A higher level binds tighter. If the production * with level 2 meets the terminal + with
    // level 1, the sentence says that * binds tighter than +; the next test words the opposite
    // case with the terminal first.
    if (pp.level > pt.level)
        return by + ", the last terminal of " + production + ", binds tighter than " + t;
    if (pt.level > pp.level)
        return t + " binds tighter than " + by + ", the last terminal of " + production;
    // From here on the levels are equal and associativity decides. One terminal on both sides
    // takes a singular verb, "- groups to the left"; two take a plural, "+ and - bind alike and
    // group to the left". The verbs below must agree with this choice.
    const std::string alike = t == by ? t : t + " and " + by + " bind alike and";
    // Only the associativity of the terminal is asked for. The default case covers what is neither
    // left nor right and gives %nonassoc as the reason.
    switch (pt.assoc) {
    case grammar::associativity::left:
        return alike + (t == by ? " groups" : " group") + " to the left";
    case grammar::associativity::right:
        return alike + (t == by ? " groups" : " group") + " to the right";
    default:
        return alike + (t == by ? " does not group" : " do not group") + ": " + t + " is %nonassoc";
    }
}

std::string chosenText(const grammar::precedenceChoice& c) {
    // A choice without an action is reported as "error" in both the text and the JSON, so that the
    // two agree.
    return c.chosen ? actionText(*c.chosen) : "error";
}

void precedenceLines(const grammar::analysis& a, std::vector<std::string>& out) {
    // Dropped states count as well as choices, since both produce lines below. The heading is
    // written only when at least one class has something to go under it.
    const auto resolved = [&](const grammar::lrClassRow& row) {
        const grammar::lrTable& t = a.*row.table;
        return !t.precedence.empty() || !t.dropped.empty();
    };
    if (std::none_of(grammar::lrClasses.begin(), grammar::lrClasses.end(), resolved))
        return;
    out.emplace_back("");
    out.emplace_back("Resolved by precedence and associativity (no longer conflicts)");
    for (const grammar::lrClassRow& row : grammar::lrClasses) {
        const std::vector<std::size_t>& dropped = (a.*row.table).dropped;
        // Each line gives the actions the cell held before, an arrow, what was kept, and the
        // reason, so the table's entry can be checked against the precedences declared.
        addLines(out, (a.*row.table).precedence, [&](const grammar::precedenceChoice& c) {
            return "  " + padded(std::string(row.name) + ",", 9) + "state " +
                   std::to_string(c.state) + " on " + std::string(a.rules.shortNameOf(c.terminal)) +
                   ": " + listed(actionTexts(c.before), "or") + " -> " + chosenText(c) + ": " +
                   precedenceReason(a, c);
        });
        // All dropped states of a class share one sentence, and the number of them sets "state" or
        // "states" and "it" or "them".
        if (!dropped.empty())
            out.push_back(
                "  " + padded(std::string(row.name) + ",", 9) +
                (dropped.size() == 1 ? "state " : "states ") +
                listed(texts(dropped, [](std::size_t k) { return std::to_string(k); }), "and") +
                " dropped: no move of the resolved table reaches " +
                (dropped.size() == 1 ? "it" : "them"));
    }
}

// Where the resolved SLR(1) table reduces for ever, said before a run
// meets it.
void loopLines(const grammar::analysis& a, const std::vector<shiftLoop>& loops,
               std::vector<std::string>& out) {
    // The loops come in as an argument, unlike the data of the other sections, which is read from
    // the analysis. With none, nothing is added, not even the heading.
    if (loops.empty())
        return;
    out.emplace_back("");
    out.emplace_back("Shift-reduce parse (the SLR(1) table, its conflicts resolved)");
    addLines(out, loops, [&](const shiftLoop& l) {
        return "  " + loopSentence(a, l.state, l.terminal, l.production) + "; example " +
               (l.example ? "\"" + grammar::exampleText(a.rules, *l.example) + "\"" : "none found");
    });
}

// --- JSON ------------------------------------------------------------------

// Where there is no example, why.
void exampleJson(jsonLine& j, const grammar::grammar& g,
                 const std::optional<grammar::terminals>& example,
                 grammar::missing why = grammar::missing::nothing, bool topDown = false) {
    // The example member is written in both cases, as null when there is none, so a reader can
    // count on the key. The noExample member comes only with a reason to give; shift loops pass
    // none and so leave it out.
    if (example)
        j.member("example", grammar::exampleText(g, *example));
    else
        j.key("example").null();
    if (!example && why != grammar::missing::nothing)
        j.member("noExample", missingText(why, topDown));
}

void cellsJson(jsonLine& j, const grammar::analysis& a, const grammar::lrClassRow& row) {
    // This overload writes the conflicts of a class; the one taking a parseTable writes the filled
    // cells of a table. The third argument alone tells them apart.
    const grammar::lrTable& of = a.*row.table;
    const bool lr1 = row.of == grammar::lrClass::lr1;
    j.key("conflicts").array();
    for (const grammar::cellConflict& c : of.conflicts) {
        j.object().member("state", c.state);
        j.member("terminal", a.rules.shortNameOf(c.terminal));
        j.member("actions", actionTexts(c.actions));
        exampleJson(j, a.rules, c.example, c.why);
        // Each example opens the run on its own table.
        const std::size_t core = lr1 ? a.lr1.states[c.state].core : c.state;
        // The run is made on this class's own cells, because c.state is a state of that table.
        // With no example there is nothing to run, and the member is left out.
        if (c.example)
            j.member("met", shiftRunMeets(a, *c.example, c.state, c.terminal, &of.cells));
        // Only LR(1) needs the core, to lead from its own state number to the LR(0) state; for the
        // other classes the two numbers are the same.
        if (lr1)
            j.member("core", core);
        counterexampleJson(j, a.rules, c.counter);
        if (!c.counter.merged.empty())
            j.member("merged",
                     std::vector<std::int32_t>(c.counter.merged.begin(), c.counter.merged.end()));
        j.close();
    }
    j.close();
}

void setsJson(jsonLine& j, const grammar::analysis& a, const char* key,
              const grammar::seq<grammar::termSet>& sets) {
    // Writes an object with a member for each nonterminal, holding an array of terminal names. The
    // sets are indexed by symbol number, so FIRST and FOLLOW can both be passed in as they are.
    j.key(key).object();
    for (const symbol n : nonterminals(a.rules))
        j.member(a.rules.nameOf(n), termNames(a.rules, sets[at(n)]));
    j.close();
}

void productionsJson(jsonLine& j, const grammar::grammar& g) {
    j.key("productions").array();
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        // The number repeats the index, as the LL(1) cells and the reductions refer to productions
        // by it.
        j.object().member("number", p).member("lhs", g.nameOf(g.productions[p].lhs));
        // Symbols as the sets and the items name them.
        const std::vector<std::string> rhs =
            texts(g.productions[p].rhs, [&](symbol s) { return std::string(g.shortNameOf(s)); });
        j.member("rhs", rhs);
        // As a learner reads the rule: identifier and number in full.
        j.member("written", texts(g.productions[p].rhs, [&](symbol s) {
                     return std::string(g.isTerminal(s) &&
                                                g.kindOf(s) == grammar::terminalKind::word
                                            ? g.shortNameOf(s)
                                            : g.nameOf(s));
                 }));
        // An empty right side is written out as "empty", since an arrow with nothing after it
        // would look cut off.
        j.member("text", std::string(g.nameOf(g.productions[p].lhs)) + " -> " +
                             (rhs.empty() ? "empty" : joined(rhs)))
            .close();
    }
    j.close();
}

void ll1CellsJson(jsonLine& j, const grammar::analysis& a) {
    j.key("ll1").array();
    for (const symbol n : nonterminals(a.rules))
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            const std::vector<std::size_t>& holding = grammar::ll1Cell(a, n, t);
            const std::vector<std::int32_t> cell(holding.begin(), holding.end());
            // Only filled cells are written, so a pair that is absent has no production, and an
            // entry with more than one production is a conflict.
            if (!cell.empty())
                j.object()
                    .member("nonterminal", a.rules.nameOf(n))
                    .member("terminal", a.rules.shortNameOf(t))
                    .member("productions", cell)
                    .close();
        }
    j.close();
}

void statesJson(jsonLine& j, const grammar::analysis& a) {
    const grammar::itemIndex& items = a.items;
    const auto text = [&](grammar::item i) { return grammar::itemText(a.rules, items, i); };
    j.key("states").array();
    for (const grammar::lr0State& s : a.lr0.states) {
        // The kernel must come first, because the JSON marks it only by its size: with "kernel" 2
        // and five items, the first two are the kernel and the other three come from the closure.
        std::vector<std::string> all = texts(s.kernel, text);
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                all.push_back(text(i));
        j.object().member("kernel", s.kernel.size()).member("items", all).close();
    }
    j.close();
}

// A table's filled cells: ACTION, then GOTO.
void cellsJson(jsonLine& j, const grammar::analysis& a, const grammar::parseTable& table) {
    // Adds two arrays to the object the caller has open. Both are sparse: an absent state and
    // terminal is an empty ACTION cell, an absent state and nonterminal has no move.
    j.key("action").array();
    for (std::size_t k = 0; k < table.states; ++k)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            if (!table.at(k, t).empty())
                j.object()
                    .member("state", k)
                    .member("terminal", a.rules.shortNameOf(t))
                    .member("actions", actionTexts(std::vector<grammar::action>(
                                           table.at(k, t).begin(), table.at(k, t).end())))
                    .close();
    j.close().key("goto").array();
    for (std::size_t k = 0; k < table.states; ++k)
        for (const symbol n : nonterminals(a.rules))
            if (const std::int32_t to = table.go(k, a.rules.nonterminalIndex(n)); to >= 0)
                j.object()
                    .member("state", k)
                    .member("nonterminal", a.rules.nameOf(n))
                    .member("to", to)
                    .close();
    j.close();
}

// Item sets with their lookaheads: each state's items, its kernel first,
// and the terminals each may be followed by.
void aheadStatesJson(jsonLine& j, const grammar::analysis& a, std::size_t states,
                     const std::function<std::vector<grammar::itemAhead>(std::size_t)>& itemsOf,
                     const std::function<void(std::size_t)>& more) {
    const grammar::itemIndex& index = a.items;
    j.key("states").array();
    for (std::size_t k = 0; k < states; ++k) {
        const std::vector<grammar::itemAhead> items = itemsOf(k);
        j.object();
        // The caller adds its own members here, inside the state's open object and before its
        // items. It must close whatever it opens, or the items would land one level too deep.
        more(k);
        j.member("items", texts(items, [&](const grammar::itemAhead& i) {
                     return grammar::itemText(a.rules, index, i.at);
                 }));
        // A list parallel to items: the entry at a position holds the terminals for the item at
        // the same position. Both loops must therefore run over the same list in the same order.
        j.key("lookaheads").array();
        for (const grammar::itemAhead& i : items)
            j.value(termNames(a.rules, i.ahead));
        // The first close ends the lookaheads, the second the state.
        j.close().close();
    }
    j.close();
}

// The LALR(1) and LR(1) tables, where the analysis made them.
void lookaheadTablesJson(jsonLine& j, const grammar::analysis& a) {
    // A LALR(1) table with no states means that these tables were not made. Then neither the lalr1
    // nor the lr1 key is written, which differs from a refused LR(1), whose key is there with a
    // reason.
    if (a.lalr.cells.states == 0)
        return;
    const grammar::lookaheads la(a.rules, a.sets);
    j.key("lalr1").object();
    aheadStatesJson(
        j, a, a.lr0.states.size(),
        [&](std::size_t k) { return grammar::lalrItemsOf(la, a.lr0, a.lalrKernels, k); },
        [&](std::size_t k) { j.member("kernel", a.lr0.states[k].kernel.size()); });
    cellsJson(j, a, a.lalr.cells);
    j.close().key("lr1").object();
    // A refused automaton leaves an lr1 object with the reason as its only member; it is closed
    // here because the return skips the close at the end.
    if (!a.lr1.complete) {
        j.member("refused", a.lr1Refused).close();
        return;
    }
    aheadStatesJson(
        j, a, a.lr1.states.size(),
        [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k) {
            j.member("core", a.lr1.states[k].core);
            // The kernel is kept as terminal sets, and an entry without terminals stands for no
            // item of this state. Counting the others gives the size: three entries of which one
            // is 0 make a kernel of 2. The LALR(1) states can use the size of the LR(0) kernel
            // directly.
            const std::vector<grammar::termSet>& kernel = a.lr1.states[k].kernel;
            j.member("kernel", static_cast<std::size_t>(std::count_if(
                                   kernel.begin(), kernel.end(),
                                   [](grammar::termSet ahead) { return ahead != 0; })));
        });
    cellsJson(j, a, a.lr1Table.cells);
    j.close();
}

}  // namespace

void analysisText(const grammar::analysis& a,
                  const std::function<void(const std::vector<std::string>&)>& write) {
    using section = void (*)(const grammar::analysis&, std::vector<std::string>&);
    // The order here is the order of the report. The last entry adapts loopLines to the common
    // signature; it captures nothing, so it converts to a function pointer. The size must match
    // the entries: one too many does not compile, and one too few would leave a null pointer to be
    // called.
    static constexpr std::array<section, 10> sections{
        grammarLines,
        setLines,
        ll1Lines,
        itemLines,
        slrLines,
        lalrLines,
        lr1Lines,
        classLines,
        precedenceLines,
        [](const grammar::analysis& of, std::vector<std::string>& out) {
            loopLines(of, shiftLoopsOf(of), out);
        }};
    for (const section lines : sections) {
        // A fresh vector for each section, written before the next is computed, lets the caller
        // show the report while it grows. A section with nothing to say still reaches the writer,
        // as an empty list.
        std::vector<std::string> out;
        lines(a, out);
        // Cuts the padding of the grids. For "ab" and two blanks the last other character is at 1
        // and the cut begins at 2. For a line that is all blanks the search gives npos, and adding
        // 1 wraps to 0, so the line becomes empty.
        for (std::string& line : out)
            line.erase(line.find_last_not_of(' ') + 1);
        write(out);
    }
}

std::vector<std::string> analysisText(const grammar::analysis& a) {
    std::vector<std::string> out;
    // Gathers the sections in order, so both forms of analysisText give the same lines.
    analysisText(a, [&](const std::vector<std::string>& lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    });
    return out;
}

std::string analysisJson(const grammar::analysis& a) {
    jsonLine j;
    j.object().key("analysis").object();
    j.member("terminals", texts(terminalsOf(a.rules),
                                [&](symbol t) { return std::string(a.rules.shortNameOf(t)); }));
    j.key("warnings").array();
    // Each warning points to two productions: the repeated one, whose line in the source is given,
    // and the earlier one it equals.
    for (const grammar::repeated& r : grammar::repeatedProductions(a.rules))
        j.object()
            .member("line", a.rules.productions[r.production].line)
            .member("production", r.production)
            .member("repeats", r.earlier)
            .member("text", grammar::warningSentence(a.rules, r))
            .close();
    j.close();
    // The tests here are the same as in setLines, but an empty list is still written, so the keys
    // do not depend on the grammar.
    j.member("nullable",
             names(a.rules, those(a, [&](symbol n) { return a.sets.nullable[at(n)]; })));
    j.member("unproductive",
             names(a.rules, those(a, [&](symbol n) { return !a.props.productive[at(n)]; })));
    j.member("unreachable",
             names(a.rules, those(a, [&](symbol n) { return !a.props.reachable[at(n)]; })));
    j.member("leftRecursive", names(a.rules, a.props.leftRecursive));
    j.member("cyclic", names(a.rules, a.props.cyclic));
    setsJson(j, a, "first", a.sets.first);
    setsJson(j, a, "follow", a.sets.follow);
    j.key("ll1").object().key("conflicts").array();
    for (const grammar::ll1Conflict& c : a.ll1) {
        const std::vector<std::int32_t> alternatives(c.alternatives.begin(), c.alternatives.end());
        j.object().member("nonterminal", a.rules.nameOf(c.nonterminal));
        j.member("terminal", a.rules.shortNameOf(c.terminal));
        j.member("alternatives", alternatives);
        // The last argument asks for the top-down wording, the same as in the text report.
        exampleJson(j, a.rules, c.example, c.why, true);
        if (c.example)
            j.member("met", ll1RunMeets(a, *c.example, c.nonterminal, c.terminal));
        counterexampleJson(j, a.rules, c.counter);
        j.close();
    }
    // Ends the array of conflicts, then the ll1 object; the lr0 part below closes in the same way.
    j.close().close();
    j.key("lr0").object().member("states", a.lr0.states.size()).key("conflicts").array();
    for (const grammar::lr0Conflict& c : a.lr0Conflicts) {
        j.object().member("state", c.state);
        exampleJson(j, a.rules, c.example, c.why);
        // An LR(0) conflict belongs to the state whatever comes next, so noSymbol stands where a
        // cell conflict gives its terminal.
        if (c.example)
            j.member("met", shiftRunMeets(a, *c.example, c.state, grammar::noSymbol));
        j.close();
    }
    j.close().close();
    for (const grammar::lrClassRow& row : grammar::lrClasses) {
        j.key(row.key).object();
        // Only the LR(1) entry has a states member here: the count, or null with the reason when
        // it was refused. The other classes use the LR(0) states, whose number is given under lr0.
        if (row.of == grammar::lrClass::lr1 && a.lr1.complete)
            j.member("states", a.lr1.states.size());
        else if (row.of == grammar::lrClass::lr1)
            j.key("states").null().member("refused", a.lr1Refused);
        cellsJson(j, a, row);
        const std::vector<std::size_t>& dropped = (a.*row.table).dropped;
        j.member("dropped", std::vector<std::int32_t>(dropped.begin(), dropped.end()));
        j.close();
    }
    j.key("precedence").array();
    // One flat array for all classes, so each entry carries the key of its class; a state number
    // means little without it.
    for (const grammar::lrClassRow& row : grammar::lrClasses)
        for (const grammar::precedenceChoice& c : (a.*row.table).precedence) {
            j.object().member("class", row.key).member("state", c.state);
            j.member("terminal", a.rules.shortNameOf(c.terminal));
            j.member("chosen", chosenText(c)).member("why", precedenceReason(a, c)).close();
        }
    j.close().key("shiftLoops").array();
    // Works the loops out afresh from the analysis, as the text report does, so neither output
    // needs the other to be made first.
    for (const shiftLoop& l : shiftLoopsOf(a)) {
        j.object().member("state", l.state);
        j.member("terminal", a.rules.shortNameOf(l.terminal));
        j.member("production", grammar::productionText(a.rules, l.production));
        exampleJson(j, a.rules, l.example);
        j.member("why", loopSentence(a, l.state, l.terminal, l.production)).close();
    }
    return j.done();
}

std::string tablesJson(const grammar::analysis& a) {
    jsonLine j;
    j.object().key("tables").object();
    productionsJson(j, a.rules);
    ll1CellsJson(j, a);
    statesJson(j, a);
    // The action and goto arrays of SLR(1) lie directly in the tables object, next to the states
    // they number, while those of LALR(1) and LR(1) are put in objects of their own. That keeps
    // the equal key names apart.
    cellsJson(j, a, a.slr.cells);
    // The position in the array is the number of the LR(1) state and the value its LR(0) state, so
    // the entries must stay in state order.
    j.key("lr1Cores").array();
    for (const grammar::lr1State& s : a.lr1.states)
        j.value(s.core);
    j.close();
    lookaheadTablesJson(j, a);
    return j.done();
}

std::string walkDot(const grammar::analysis& a) {
    // The heading goes into the DOT source as a comment, which is why it brings its own slashes
    // and line break; the other drawings here do the same.
    return pictures::syntaxDot(walkGraphOf(a.rules, a.selections), a.rules,
                               "// The syntax graph derived from the grammar.\n");
}

// Words spelt as identifiers or numbers are read along their arcs, and
// the note says so, so that every word can be read on the picture.
std::string lexerDot(const grammar::analysis& a) {
    const grammar::lexicon& l = a.derivedLexer;
    std::string note;
    // Adds one line for a list that has words and nothing for an empty one; the break goes only
    // between two lines. The words "if" and "do" read as identifiers give "if do: read as an
    // identifier, then told apart by the word list".
    const auto words = [&](const std::vector<std::string>& list, const char* as) {
        if (!list.empty())
            note += (note.empty() ? "" : "\n") + joined(list) + ": read as " + as +
                    ", then told apart by the word list";
    };
    words(l.asIdentifiers, "an identifier");
    words(l.asNumbers, "a number");
    return pictures::lexerDot(
        l.graph,
        "// The lexer derived from the grammar's terminals: each word's way\n"
        "// spelt along its arcs; a dashed arc takes every character no class\n"
        "// arc of its state holds.\n",
        note);
}

// Draws the bare LR(0) item sets; the two automata with lookaheads share aheadDot.
std::string shiftDot(const grammar::analysis& a) {
    return pictures::shiftDot(a.rules, a.lr0, "// The grammar's LR(0) automaton, its item sets.\n");
}

// The items of each state, with their lookaheads.
std::string aheadDot(const grammar::analysis& a, std::size_t states,
                     const std::function<std::vector<grammar::itemAhead>(std::size_t)>& itemsOf,
                     const pictures::automatonGo& go, std::string_view heading) {
    const grammar::itemIndex& index = a.items;
    return pictures::automatonDot(
        a.rules, states,
        [&](std::size_t k) {
            // The lookaheads are handed to itemText and become part of the item's own line, where
            // the text report sets them in a column of their own.
            return texts(itemsOf(k), [&](const grammar::itemAhead& i) {
                return grammar::itemText(a.rules, index, i.at, i.ahead);
            });
        },
        go, heading);
}

std::string lalrDot(const grammar::analysis& a) {
    const grammar::lookaheads la(a.rules, a.sets);
    // The LALR(1) automaton has the states and moves of LR(0) and differs in the lookaheads alone,
    // so the count and the moves come from a.lr0 and only the items use the LALR(1) kernels.
    return aheadDot(
        a, a.lr0.states.size(),
        [&](std::size_t k) { return grammar::lalrItemsOf(la, a.lr0, a.lalrKernels, k); },
        [&](std::size_t k, symbol x) { return a.lr0.go(k, x); },
        "// The grammar's LALR(1) automaton: the LR(0) states, each item with its lookaheads.\n");
}

std::string lr1Dot(const grammar::analysis& a) {
    const grammar::lookaheads la(a.rules, a.sets);
    // Count, items and moves must all come from a.lr1, since its states are numbered apart from
    // the LR(0) ones; mixing the two would draw arcs to the wrong states.
    return aheadDot(
        a, a.lr1.states.size(),
        [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k, symbol x) { return a.lr1.go(k, x); },
        "// The grammar's canonical LR(1) automaton, each item with its lookaheads.\n");
}

std::vector<std::string> runsText(const grammar::analysis& a, const labRuns& runs) {
    std::vector<std::string> out{"", "Runs"};
    // An outcome is read in this order: an output means the run succeeded, a text in stops means
    // it started and ended early, and otherwise it was refused. The extra text is added to the
    // first two only, as a refused run resolved nothing.
    const auto line = [&](const char* who, const outcome& o, const std::string& more) {
        out.push_back("  " + std::string(who) + ": " +
                      (o.output           ? "prints " + exprtrace::jsonString(*o.output) + more
                       : !o.stops.empty() ? "stops: " + o.stops + more
                                          : "cannot run: " + o.refused));
    };
    std::string resolved;
    // Each cell is a pair of state and terminal. The list is made once, before the loop, and used
    // on the line of the shift-reduce parse alone.
    for (const cell& c : runs.resolved)
        resolved += (resolved.empty() ? "" : ", ") + std::string("state ") +
                    std::to_string(c.first) + " on " + std::string(a.rules.shortNameOf(c.second));
    // The shift-reduce parse says the table it ran on, where it is not the
    // SLR(1) one, and the conflicts that table resolved.
    for (const techniqueRow& t : techniques) {
        // The technique is recognised by the member it points to, not by its name, so a change of
        // wording in the table of techniques does not matter here.
        const bool shifts = t.result == &labRuns::shift;
        const std::string table =
            shifts && runs.table != grammar::lrClass::slr1
                ? std::string(" on the ") + grammar::nameOf(runs.table) + " table"
                : "";
        // The joined name is a temporary that lives until the call ends, and line copies it into
        // its text, so the pointer is not used after that.
        line(("derived " + std::string(t.name) + table).c_str(), runs.*t.result,
             shifts && !resolved.empty() ? "; conflicts resolved at " + resolved : "");
    }
    return out;
}

std::string runsJson(const grammar::analysis& a, const labRuns& runs) {
    jsonLine j;
    j.object().key("runs").object();
    // Opens the object of a technique and leaves it open, so that the shift-reduce parse can add
    // its resolved cells; the loop below closes it.
    const auto run = [&](const char* name, const outcome& o) {
        j.key(name).object();
        if (o.output) {
            j.member("output", *o.output);
        } else if (o.loops) {
            // A loop is tested before a plain stop because it has a stops text too, which is
            // written after the loops object. Tested the other way round, the details of the loop
            // would be lost.
            j.key("loops").object().member("moves", o.loops->moves);
            j.member("state", o.loops->state);
            j.member("terminal", a.rules.shortNameOf(o.loops->terminal));
            j.member("production", grammar::productionText(
                                       a.rules, static_cast<std::size_t>(o.loops->production)));
            j.close().member("stops", o.stops);
        } else if (!o.stops.empty()) {
            j.member("stops", o.stops);
        } else {
            j.member("refused", o.refused);
        }
        // Separate from the branches above: where the run stopped is added to whatever was written
        // there.
        if (o.stop) {
            const grammar::symbol found = o.stop->what.found;
            j.key("stop").object().member("byte", o.stop->at.from);
            j.member("lexeme", o.stop->at.index);
            // What was found need not be a terminal of the grammar; then there is no short name to
            // look up and "error" is written.
            j.member("found", a.rules.isTerminal(found) ? a.rules.shortNameOf(found) : "error");
            j.key("expected").array();
            // Expected terminals are written in terminal order, like the sets in termNames.
            for (grammar::symbol t = 0; t < a.rules.terminalCount(); ++t)
                if (grammar::holds(o.stop->what.expected, t))
                    j.value(a.rules.shortNameOf(t));
            j.close().close();
        }
    };
    // In the order the runs' JSON has always had; the shift-reduce parse
    // with the conflicts its table resolved.
    for (const std::string_view key : {"descent", "ll1", "walk", "shift"}) {
        // The search result is used without a test for the end, so each of the four keys must have
        // a row in techniques. A key that is renamed there has to be renamed here.
        const techniqueRow& t =
            *std::find_if(techniques.begin(), techniques.end(),
                          [&](const techniqueRow& row) { return row.key == key; });
        const outcome& o = runs.*t.result;
        run(t.key, o);
        // Written whenever the shift-reduce parse was not refused, even with no cell resolved, so
        // an empty array means that there was nothing to resolve and a missing one that the parse
        // did not run.
        if (t.result == &labRuns::shift && o.refused.empty()) {
            j.key("resolved").array();
            for (const cell& c : runs.resolved)
                j.object()
                    .member("state", c.first)
                    .member("terminal", a.rules.shortNameOf(c.second))
                    .close();
            j.close();
        }
        j.close();
    }
    // Stands beside the techniques and names the LR table the runs were made with; the levels
    // still open are left to done.
    j.member("table", grammar::keyOf(runs.table));
    return j.done();
}

}  // namespace exprlab
