#include "exprlab/report.h"

#include "exprlab/derive.h"
#include "exprlab/loops.h"

#include "exprtrace/columns.h"
#include "exprtrace/jsonline.h"
#include "pictures/pictures.h"

#include "grammar/writer.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>

namespace exprlab {

namespace {

using exprtrace::jsonLine;
using exprtrace::padded;
using exprtrace::right;
using grammar::symbol;

// The nonterminals a learner wrote, the augmented start left out.
std::vector<symbol> nonterminals(const grammar::grammar& g) {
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
std::vector<symbol> terminalsOf(const grammar::grammar& g) {
    std::vector<symbol> out(static_cast<std::size_t>(g.terminalCount()));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

std::vector<std::string> names(const grammar::grammar& g, const std::vector<symbol>& symbols) {
    return texts(symbols, [&](symbol s) { return std::string(g.nameOf(s)); });
}

std::vector<std::string> actionTexts(const std::vector<grammar::action>& actions) {
    return texts(actions, actionText);
}

std::vector<symbol> those(const grammar::analysis& a, const std::function<bool(symbol)>& holds) {
    std::vector<symbol> out;
    for (const symbol n : nonterminals(a.rules))
        if (holds(n))
            out.push_back(n);
    return out;
}

std::vector<std::string> termNames(const grammar::grammar& g, grammar::termSet set) {
    std::vector<std::string> out;
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (grammar::holds(set, t))
            out.emplace_back(g.shortNameOf(t));
    return out;
}

std::string joined(const std::vector<std::string>& items, const char* between = " ") {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : between) + s;
    return out;
}

// "1", "1 and 2", "1, 2 and 3".
std::string listed(const std::vector<std::string>& items, const char* last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0                  ? ""
                : i + 1 == items.size() ? std::string(" ") + last + " "
                                        : ", ") +
               items[i];
    return out;
}

std::string exampleOf(const grammar::grammar& g, const std::optional<grammar::terminals>& example) {
    return example ? "\"" + grammar::exampleText(g, *example) +
                         "\""
                         ""
                   : "none (a symbol on the way derives no text)";
}

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// --- the text --------------------------------------------------------------

void grammarLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.push_back("Grammar (" + std::to_string(a.rules.productions.size()) +
                  " productions, the augmented start first)");
    for (std::size_t p = 0; p < a.rules.productions.size(); ++p)
        out.push_back(right(std::to_string(p), 5) + "  " + grammar::productionText(a.rules, p));
}

void setLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Sets");
    out.push_back("  " + padded("nonterminal", 14) + padded("nullable", 10) + padded("FIRST", 28) +
                  "FOLLOW");
    addLines(out, nonterminals(a.rules), [&](symbol n) {
        return "  " + padded(std::string(a.rules.nameOf(n)), 14) +
               padded(a.sets.nullable[at(n)] ? "yes" : "no", 10) +
               padded(joined(termNames(a.rules, a.sets.first[at(n)])), 28) +
               joined(termNames(a.rules, a.sets.follow[at(n)]));
    });
    const auto line = [&](const char* what, const std::vector<symbol>& which) {
        if (!which.empty())
            out.push_back("  " + std::string(what) + ": " + joined(names(a.rules, which), ", "));
    };
    line("unproductive (derive no text)",
         those(a, [&](symbol n) { return !a.props.productive[at(n)]; }));
    line("unreachable from the start",
         those(a, [&](symbol n) { return !a.props.reachable[at(n)]; }));
    line("left-recursive", a.props.leftRecursive);
    line("cyclic (derive themselves alone)", a.props.cyclic);
}

// A table's head: a column for each terminal.
std::string terminalColumns(const grammar::grammar& g, std::size_t first, std::size_t width) {
    std::string head = std::string(first, ' ');
    for (symbol t = 0; t < g.terminalCount(); ++t)
        head += padded(std::string(g.shortNameOf(t)), width);
    return head;
}

void ll1Lines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("LL(1) table (the productions each terminal selects)");
    out.push_back(terminalColumns(a.rules, 16, 8));
    for (const symbol n : nonterminals(a.rules)) {
        std::string row = "  " + padded(std::string(a.rules.nameOf(n)), 14);
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            std::vector<std::string> cell;
            for (const std::size_t p : a.rules.alternativesOf(n))
                if (grammar::holds(a.selections[p], t))
                    cell.push_back(std::to_string(p));
            row += padded(joined(cell, ","), 8);
        }
        out.push_back(row);
    }
}

void itemLines(const grammar::analysis& a, std::vector<std::string>& out) {
    const grammar::itemIndex items(a.rules);
    out.emplace_back("");
    out.push_back("LR(0) item sets (" + std::to_string(a.lr0.states.size()) +
                  " states, each kernel first)");
    for (std::size_t k = 0; k < a.lr0.states.size(); ++k) {
        out.push_back("  state " + std::to_string(k));
        const grammar::lr0State& s = a.lr0.states[k];
        const auto line = [&](grammar::item i) {
            return "    " + grammar::itemText(a.rules, items, i);
        };
        addLines(out, s.kernel, line);
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                out.push_back(line(i));
    }
}

// s8, r2, acc; a conflict's actions joined by "/".
std::string cellText(const grammar::seq<grammar::action>& cell) {
    std::string out;
    for (const grammar::action& a : cell) {
        out += out.empty() ? "" : "/";
        out += a.kind == grammar::actionKind::shift    ? "s" + std::to_string(a.target)
               : a.kind == grammar::actionKind::reduce ? "r" + std::to_string(a.target)
                                                       : "acc";
    }
    return out;
}

void slrLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("SLR(1) table (ACTION: s shifts to a state, r reduces by a production, "
                     "acc accepts; GOTO after each nonterminal)");
    std::string head = terminalColumns(a.rules, 9, 8) + "| ";
    for (const symbol n : nonterminals(a.rules))
        head += padded(std::string(a.rules.nameOf(n)), 6);
    out.push_back(head);
    for (std::size_t k = 0; k < a.slr.states; ++k) {
        std::string row = right(std::to_string(k), 7) + "  ";
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            row += padded(cellText(a.slr.at(k, t)), 8);
        row += "| ";
        for (const symbol n : nonterminals(a.rules)) {
            const std::int32_t to = a.slr.go(k, a.rules.nonterminalIndex(n));
            row += padded(to < 0 ? "" : std::to_string(to), 6);
        }
        out.push_back(row);
    }
}

std::string verdict(std::size_t conflicts, const char* what) {
    return conflicts == 0 ? "yes"
                          : "no, " + std::to_string(conflicts) + " " + what +
                                (conflicts == 1 ? "" : "s") + " in conflict";
}

void cellLines(const grammar::analysis& a, const char* name,
               const std::vector<grammar::cellConflict>& conflicts, std::vector<std::string>& out) {
    out.push_back("  " + padded(std::string(name) + ":", 9) + verdict(conflicts.size(), "cell"));
    addLines(out, conflicts, [&](const grammar::cellConflict& c) {
        return "    state " + std::to_string(c.state) + " on " +
               std::string(a.rules.shortNameOf(c.terminal)) + ": " +
               listed(actionTexts(c.actions), "or") + "; example " + exampleOf(a.rules, c.example);
    });
}

void classLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Parser classes");
    out.push_back("  LL(1):   " + verdict(a.ll1.size(), "cell"));
    addLines(out, a.ll1, [&](const grammar::ll1Conflict& c) {
        const std::vector<std::string> alternatives =
            texts(c.alternatives, [](std::size_t p) { return std::to_string(p); });
        return "    " + std::string(a.rules.nameOf(c.nonterminal)) + " on " +
               std::string(a.rules.shortNameOf(c.terminal)) + ": productions " +
               listed(alternatives, "and") + "; example " + exampleOf(a.rules, c.example);
    });
    out.push_back("  LR(0):   " + verdict(a.lr0Conflicts.size(), "state"));
    addLines(out, a.lr0Conflicts, [&](const grammar::lr0Conflict& c) {
        return "    state " + std::to_string(c.state) + "; example " +
               exampleOf(a.rules, c.example);
    });
    cellLines(a, "SLR(1)", a.slrConflicts, out);
    cellLines(a, "LALR(1)", a.lalrConflicts, out);
    if (a.lr1.complete) {
        cellLines(a, "LR(1)", a.lr1Conflicts, out);
        out.push_back("  (LR(1) has " + std::to_string(a.lr1.states.size()) + " states, LR(0) " +
                      std::to_string(a.lr0.states.size()) + ")");
    } else {
        out.push_back("  LR(1):   too large: " + a.lr1Refused);
        out.push_back("  (LR(0) has " + std::to_string(a.lr0.states.size()) + " states)");
    }
}

// The classes whose tables the declared precedences resolved, each with
// its cells.
struct resolvedIn {
    const char* kind;
    const char* name;
    const std::vector<grammar::precedenceChoice>* choices;
};

std::vector<resolvedIn> resolvedCells(const grammar::analysis& a) {
    return {{"slr1", "SLR(1)", &a.slrPrecedence},
            {"lalr1", "LALR(1)", &a.lalrPrecedence},
            {"lr1", "LR(1)", &a.lr1Precedence}};
}

// Why the precedences chose what a cell keeps.
std::string precedenceReason(const grammar::analysis& a, const grammar::precedenceChoice& c) {
    const grammar::grammar& g = a.rules;
    const std::string t(g.notationOf(c.terminal));
    const std::size_t p = c.by;
    const grammar::seq<symbol>& rhs = g.productions[p].rhs;
    const auto last = std::find_if(std::make_reverse_iterator(rhs.end()),
                                   std::make_reverse_iterator(rhs.begin()),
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

std::string chosenText(const grammar::precedenceChoice& c) {
    return c.chosen ? actionText(*c.chosen) : "error";
}

void precedenceLines(const grammar::analysis& a, std::vector<std::string>& out) {
    bool any = false;
    for (const resolvedIn& r : resolvedCells(a))
        any = any || !r.choices->empty();
    if (!any)
        return;
    out.emplace_back("");
    out.emplace_back("Resolved by precedence and associativity (no longer conflicts)");
    for (const resolvedIn& r : resolvedCells(a))
        addLines(out, *r.choices, [&](const grammar::precedenceChoice& c) {
            return "  " + padded(std::string(r.name) + ",", 9) + "state " +
                   std::to_string(c.state) + " on " + std::string(a.rules.shortNameOf(c.terminal)) +
                   ": " + listed(actionTexts(c.before), "or") + " -> " + chosenText(c) + ": " +
                   precedenceReason(a, c);
        });
}

// Where the resolved SLR(1) table reduces for ever, said before a run
// meets it.
void loopLines(const grammar::analysis& a, const std::vector<shiftLoop>& loops,
               std::vector<std::string>& out) {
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

void exampleJson(jsonLine& j, const grammar::grammar& g,
                 const std::optional<grammar::terminals>& example) {
    if (example)
        j.member("example", grammar::exampleText(g, *example));
    else
        j.key("example").null();
}

void cellsJson(jsonLine& j, const grammar::analysis& a,
               const std::vector<grammar::cellConflict>& conflicts) {
    j.key("conflicts").array();
    for (const grammar::cellConflict& c : conflicts) {
        j.object().member("state", c.state);
        j.member("terminal", a.rules.shortNameOf(c.terminal));
        j.member("actions", actionTexts(c.actions));
        exampleJson(j, a.rules, c.example);
        j.close();
    }
    j.close();
}

void setsJson(jsonLine& j, const grammar::analysis& a, const char* key,
              const grammar::seq<grammar::termSet>& sets) {
    j.key(key).object();
    for (const symbol n : nonterminals(a.rules))
        j.member(a.rules.nameOf(n), termNames(a.rules, sets[at(n)]));
    j.close();
}

void productionsJson(jsonLine& j, const grammar::grammar& g) {
    j.key("productions").array();
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        j.object().member("number", p).member("lhs", g.nameOf(g.productions[p].lhs));
        j.member("rhs",
                 texts(g.productions[p].rhs, [&](symbol s) { return std::string(g.nameOf(s)); }));
        j.member("text", grammar::productionText(g, p)).close();
    }
    j.close();
}

void ll1CellsJson(jsonLine& j, const grammar::analysis& a) {
    j.key("ll1").array();
    for (const symbol n : nonterminals(a.rules))
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            std::vector<std::int32_t> cell;
            for (const std::size_t p : a.rules.alternativesOf(n))
                if (grammar::holds(a.selections[p], t))
                    cell.push_back(static_cast<std::int32_t>(p));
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
    const grammar::itemIndex items(a.rules);
    const auto text = [&](grammar::item i) { return grammar::itemText(a.rules, items, i); };
    j.key("states").array();
    for (const grammar::lr0State& s : a.lr0.states) {
        std::vector<std::string> all = texts(s.kernel, text);
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                all.push_back(text(i));
        j.object().member("kernel", s.kernel.size()).member("items", all).close();
    }
    j.close();
}

void slrCellsJson(jsonLine& j, const grammar::analysis& a) {
    j.key("action").array();
    for (std::size_t k = 0; k < a.slr.states; ++k)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            if (!a.slr.at(k, t).empty())
                j.object()
                    .member("state", k)
                    .member("terminal", a.rules.shortNameOf(t))
                    .member("actions", actionTexts(std::vector<grammar::action>(
                                           a.slr.at(k, t).begin(), a.slr.at(k, t).end())))
                    .close();
    j.close().key("goto").array();
    for (std::size_t k = 0; k < a.slr.states; ++k)
        for (const symbol n : nonterminals(a.rules))
            if (const std::int32_t to = a.slr.go(k, a.rules.nonterminalIndex(n)); to >= 0)
                j.object()
                    .member("state", k)
                    .member("nonterminal", a.rules.nameOf(n))
                    .member("to", to)
                    .close();
    j.close();
}

}  // namespace

std::string actionText(const grammar::action& a) {
    switch (a.kind) {
    case grammar::actionKind::shift:
        return "shift " + std::to_string(a.target);
    case grammar::actionKind::reduce:
        return "reduce " + std::to_string(a.target);
    case grammar::actionKind::accept:
        return "accept";
    default:
        return "error";
    }
}

std::vector<std::string> analysisText(const grammar::analysis& a) {
    std::vector<std::string> out;
    grammarLines(a, out);
    setLines(a, out);
    ll1Lines(a, out);
    itemLines(a, out);
    slrLines(a, out);
    classLines(a, out);
    precedenceLines(a, out);
    loopLines(a, shiftLoopsOf(a), out);
    for (std::string& line : out)
        line.erase(line.find_last_not_of(' ') + 1);
    return out;
}

std::string analysisJson(const grammar::analysis& a) {
    jsonLine j;
    j.object().key("analysis").object();
    j.member("terminals", texts(terminalsOf(a.rules),
                                [&](symbol t) { return std::string(a.rules.shortNameOf(t)); }));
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
        exampleJson(j, a.rules, c.example);
        j.close();
    }
    j.close().close();
    j.key("lr0").object().member("states", a.lr0.states.size()).key("conflicts").array();
    for (const grammar::lr0Conflict& c : a.lr0Conflicts) {
        j.object().member("state", c.state);
        exampleJson(j, a.rules, c.example);
        j.close();
    }
    j.close().close();
    cellsJson(j.key("slr1").object(), a, a.slrConflicts);
    j.close();
    cellsJson(j.key("lalr1").object(), a, a.lalrConflicts);
    j.close();
    j.key("lr1").object();
    if (a.lr1.complete)
        j.member("states", a.lr1.states.size());
    else
        j.key("states").null().member("refused", a.lr1Refused);
    cellsJson(j, a, a.lr1Conflicts);
    j.close().key("precedence").array();
    for (const resolvedIn& r : resolvedCells(a))
        for (const grammar::precedenceChoice& c : *r.choices) {
            j.object().member("class", r.kind).member("state", c.state);
            j.member("terminal", a.rules.shortNameOf(c.terminal));
            j.member("chosen", chosenText(c)).member("why", precedenceReason(a, c)).close();
        }
    j.close().key("shiftLoops").array();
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
    slrCellsJson(j, a);
    j.key("lr1Cores").array();
    for (const grammar::lr1State& s : a.lr1.states)
        j.value(s.core);
    j.close();
    return j.done();
}

std::string walkDot(const grammar::analysis& a) {
    return pictures::syntaxDot(walkGraphOf(a.rules, a.selections), a.rules,
                               "// The syntax graph derived from the grammar.\n");
}

// Words spelt as identifiers or numbers are read along their arcs, and
// the note says so, so that every word can be read on the picture.
std::string lexerDot(const grammar::analysis& a) {
    const grammar::lexicon& l = a.derivedLexer;
    std::string note;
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

std::string shiftDot(const grammar::analysis& a) {
    return pictures::shiftDot(a.rules, a.lr0, "// The grammar's LR(0) automaton, its item sets.\n");
}

std::vector<std::string> runsText(const grammar::analysis& a, const labRuns& runs) {
    std::vector<std::string> out{"", "Runs"};
    const auto line = [&](const char* who, const outcome& o, const std::string& more) {
        out.push_back("  " + std::string(who) + ": " +
                      (o.output  ? "prints " + exprtrace::jsonString(*o.output) + more
                       : o.loops ? "stops: " + o.stops + more
                                 : "cannot run: " + o.refused));
    };
    std::string resolved;
    for (const cell& c : runs.resolved)
        resolved += (resolved.empty() ? "" : ", ") + std::string("state ") +
                    std::to_string(c.first) + " on " + std::string(a.rules.shortNameOf(c.second));
    line("derived walk", runs.walk, "");
    line("derived descent", runs.descent, "");
    line("derived LL(1) parse", runs.ll1, "");
    line("derived shift-reduce parse", runs.shift,
         resolved.empty() ? "" : "; conflicts resolved at " + resolved);
    return out;
}

std::string runsJson(const grammar::analysis& a, const labRuns& runs) {
    jsonLine j;
    j.object().key("runs").object();
    const auto run = [&](const char* name, const outcome& o) {
        j.key(name).object();
        if (o.output) {
            j.member("output", *o.output);
        } else if (o.loops) {
            j.key("loops").object().member("moves", o.loops->moves);
            j.member("state", o.loops->state);
            j.member("terminal", a.rules.shortNameOf(o.loops->terminal));
            j.member("production", grammar::productionText(
                                       a.rules, static_cast<std::size_t>(o.loops->production)));
            j.close().member("stops", o.stops);
        } else {
            j.member("refused", o.refused);
        }
    };
    run("descent", runs.descent);
    j.close();
    run("ll1", runs.ll1);
    j.close();
    run("walk", runs.walk);
    j.close();
    run("shift", runs.shift);
    if (runs.shift.refused.empty()) {
        j.key("resolved").array();
        for (const cell& c : runs.resolved)
            j.object()
                .member("state", c.first)
                .member("terminal", a.rules.shortNameOf(c.second))
                .close();
        j.close();
    }
    return j.done();
}

}  // namespace exprlab
