// textreport: the analysis and the runs as exprlab writes them for a
// reader: the grammar numbered, its sets, the LL(1) table, the item sets,
// the LR tables, each class's verdict with its conflicts, the resolutions
// and the loops; and the runs' closing lines.
#include "exprlab/report.h"

#include "exprlab/counterreport.h"
#include "exprlab/generalreport.h"
#include "exprlab/loops.h"
#include "exprlab/reportwords.h"

#include "exprtrace/columns.h"
#include "exprtrace/jsonline.h"

#include "grammar/limits.h"
#include "grammar/notation/writer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <numeric>

namespace exprlab {

namespace {

using namespace reportwords;
using exprtrace::padded;
using exprtrace::right;

// --- the text --------------------------------------------------------------

void grammarLines(const grammar::analysis& a, std::vector<std::string>& out) {
    // The count takes in the augmented start, which is production 0.
    out.push_back("Grammar (" + std::to_string(a.rules.productions.size()) +
                  " productions, the augmented start first)");
    // The number printed is the production's index, the same one the LL(1) cells and the LL(1)
    // conflict lines give, so the order must not change here.
    for (std::size_t p = 0; p < a.rules.productions.size(); ++p)
        out.push_back(right(std::to_string(p), 5) + "  " + grammar::productionText(a.rules, p));
}

// A table's lines: each column as wide as its widest cell and a blank
// more, and at least as wide as given, so that no name runs into the next.
std::vector<std::string> gridLines(const std::vector<std::vector<std::string>>& rows,
                                   std::vector<std::size_t> widths) {
    // Finds the widths before any line is built, since a late row may hold the widest cell. A name
    // of 14 characters in a column given as 14 makes it 15. widths is indexed unchecked, so it
    // needs an entry for each cell of the longest row.
    for (const std::vector<std::string>& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size() + 1);
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        // The last column is padded too; analysisText takes the trailing blanks off again.
        for (std::size_t c = 0; c < row.size(); ++c)
            line += padded(row[c], widths[c]);
        lines.push_back(line);
    }
    return lines;
}

// Adds the grid of nullable, FIRST and FOLLOW, then a line for each kind of nonterminal worth a
// warning. The empty first cell of a row serves as its margin.
void setLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Sets");
    std::vector<std::vector<std::string>> rows{{"", "nonterminal", "nullable", "FIRST", "FOLLOW"}};
    const std::vector<symbol> all = nonterminals(a.rules);
    std::transform(all.begin(), all.end(), std::back_inserter(rows), [&](symbol n) {
        return std::vector<std::string>{"", std::string(a.rules.nameOf(n)),
                                        a.sets.nullable[at(n)] ? "yes" : "no",
                                        joined(termNames(a.rules, a.sets.first[at(n)])),
                                        joined(termNames(a.rules, a.sets.follow[at(n)]))};
    });
    // The 0 leaves the FOLLOW column to its contents, as nothing stands to the right of it.
    const std::vector<std::string> grid = gridLines(rows, {2, 14, 10, 28, 0});
    out.insert(out.end(), grid.begin(), grid.end());
    // A property that no nonterminal has gets no line, so a grammar without such nonterminals ends
    // with the grid.
    const auto line = [&](const char* what, const std::vector<symbol>& which) {
        if (!which.empty())
            out.push_back("  " + std::string(what) + ": " + joined(names(a.rules, which), ", "));
    };
    // productive and reachable are kept as flags for each nonterminal and are negated here to pick
    // those that lack them; leftRecursive and cyclic below are lists already.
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
    // Terminals run from 0 up in this order, and the rows of ll1Lines and tableLines are filled in
    // the same order; changing one alone would put cells under the wrong heads.
    for (symbol t = 0; t < g.terminalCount(); ++t)
        first.emplace_back(g.shortNameOf(t));
    return first;
}

// A row for each nonterminal and a column for each terminal, with two columns before them for the
// margin and the name.
void ll1Lines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("LL(1) table (the productions each terminal selects)");
    std::vector<std::vector<std::string>> rows{terminalColumns(a.rules, {"", ""})};
    for (const symbol n : nonterminals(a.rules)) {
        std::vector<std::string> row{"", std::string(a.rules.nameOf(n))};
        for (symbol t = 0; t < a.rules.terminalCount(); ++t) {
            // A cell is blank where the terminal selects nothing and shows a conflict as several
            // numbers: productions 2 and 3 give "2,3".
            row.push_back(joined(
                texts(grammar::ll1Cell(a, n, t), [](std::size_t p) { return std::to_string(p); }),
                ","));
        }
        rows.push_back(row);
    }
    std::vector<std::size_t> widths{2, 14};
    // Gives gridLines a width for each column. With five terminals the head has seven cells, so
    // the widths become 2, 14 and five times 8.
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
        addLines(out, s.kernel, line);
        // The kernel has been written already, so its items are skipped here and do not appear
        // twice.
        for (const grammar::item i : s.items)
            if (!s.kernel.contains(i))
                out.push_back(line(i));
    }
}

// s8, r2, acc; a conflict's actions joined by "/".
std::string cellText(const grammar::seq<grammar::action>& cell) {
    // An empty cell gives an empty string, which the table shows as a blank. A shift to 8 and a
    // reduction by 2 in one cell give "s8/r2".
    std::string out;
    for (const grammar::action& a : cell) {
        // out is still empty only at the first action, so the slash goes between actions and not
        // before them.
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
    // The bar takes a column of its own between ACTION and GOTO; each row below adds one at the
    // same place to stay in line with the head.
    rows[0].emplace_back("|");
    for (const symbol n : nonterminals(a.rules))
        rows[0].emplace_back(a.rules.nameOf(n));
    for (std::size_t k = 0; k < table.states; ++k) {
        std::vector<std::string> row{right(std::to_string(k), 7)};
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            row.push_back(cellText(table.at(k, t)));
        row.emplace_back("|");
        for (const symbol n : nonterminals(a.rules)) {
            // A negative state means there is no move on this nonterminal, and its cell stays
            // blank.
            const std::int32_t to = table.go(k, a.rules.nonterminalIndex(n));
            row.push_back(to < 0 ? "" : std::to_string(to));
        }
        rows.push_back(row);
    }
    std::vector<std::size_t> widths{9};
    // The widths follow the head from left to right: the state, the terminals, the bar, the
    // nonterminals. With five terminals and three nonterminals the list grows to 6 entries, then 7
    // with the bar, then 10, the size of the head. The bar must be added between the two calls of
    // resize, or its width would land on another column.
    widths.resize(1 + static_cast<std::size_t>(a.rules.terminalCount()), 8);
    widths.push_back(2);
    widths.resize(rows[0].size(), 6);
    const std::vector<std::string> grid = gridLines(rows, widths);
    out.insert(out.end(), grid.begin(), grid.end());
}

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
    // Shared by the LALR(1) and LR(1) sections, which differ in how a state's items are found and
    // how the state is named; both come in as functions of the state's index.
    const grammar::itemIndex& items = a.items;
    for (std::size_t k = 0; k < states; ++k) {
        out.push_back("  " + stateName(k));
        const std::vector<grammar::itemAhead> stateItems = itemsOf(k);
        // The rows are made at full size first, because the transform writes over elements that
        // must exist already.
        std::vector<std::vector<std::string>> rows(stateItems.size());
        std::transform(
            stateItems.begin(), stateItems.end(), rows.begin(), [&](const grammar::itemAhead& i) {
                return std::vector<std::string>{"", grammar::itemText(a.rules, items, i.at),
                                                "{ " + joined(termNames(a.rules, i.ahead)) + " }"};
            });
        // The grid is laid out for one state at a time, so the lookaheads line up within a state
        // but not from one state to the next.
        const std::vector<std::string> grid = gridLines(rows, {4, 0, 0});
        out.insert(out.end(), grid.begin(), grid.end());
    }
}

void lalrLines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("LALR(1) item sets (the LR(0) states, each item with the terminals that "
                     "may follow it)");
    // The same k picks the LR(0) state and its entry in lalrAhead, so the two must run in
    // parallel.
    aheadLines(
        a, a.lr0.states.size(),
        [&](std::size_t k) { return grammar::lalrItemsOf(a.lr0.states[k], a.lalrAhead[k]); },
        [](std::size_t k) { return "state " + std::to_string(k); }, out);
    tableLines(a, "LALR(1) table (the LR(0) states; a complete item reduces on its lookaheads)",
               a.lalr.cells, out);
}

void lr1Lines(const grammar::analysis& a, std::vector<std::string>& out) {
    out.emplace_back("");
    // Where the LR(1) sets were not completed, the section is one line with the reason, and
    // neither item sets nor a table follow.
    if (!a.lr1.complete) {
        out.push_back("LR(1) item sets: too large: " + a.lr1Refused);
        return;
    }
    // Made once for all the states; the lambda below holds it by reference, which is good as long
    // as aheadLines runs within this function.
    const grammar::lookaheads la(a.rules, a.sets);
    out.push_back("LR(1) item sets (" + std::to_string(a.lr1.states.size()) +
                  " states, each kernel first, each item with the terminals that may follow it)");
    aheadLines(
        a, a.lr1.states.size(),
        [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k) { return lr1StateText(a, k); }, out);
    tableLines(a, "LR(1) table (its states as numbered above)", a.lr1Table.cells, out);
}

// No conflicts give "yes"; with "state" as the unit, 1 gives "no, 1 state in conflict" and 3 gives
// "no, 3 states in conflict".
std::string verdict(std::size_t conflicts, const char* what) {
    return conflicts == 0 ? "yes"
                          : "no, " + std::to_string(conflicts) + " " + what +
                                (conflicts == 1 ? "" : "s") + " in conflict";
}

// The conflicts of an LR table's class; LR(1)'s states are canonical LR(1)
// states, named with their items'.
void cellLines(const grammar::analysis& a, const grammar::explanations& ex,
               const grammar::lrClassRow& row, std::vector<std::string>& out) {
    const bool lr1 = row.of == grammar::lrClass::lr1;
    const std::vector<grammar::cellConflict>& conflicts = (a.*row.table).conflicts;
    // k numbers the conflict in the table and its explanation in ex alike, so the conflicts must
    // be taken in the order in which they were explained.
    for (std::size_t k = 0; k < conflicts.size(); ++k) {
        const grammar::cellConflict& c = conflicts[k];
        out.push_back("    " +
                      (lr1 ? lr1StateText(a, c.state) : "state " + std::to_string(c.state)) +
                      " on " + std::string(a.rules.shortNameOf(c.terminal)) + ": " +
                      listed(actionTexts(c.actions), "or") + "; example " +
                      exampleOf(a.rules, c.example, c.why));
        // The counterexample goes directly below its conflict, with the actions in the same order
        // as in the line above.
        const std::vector<std::string> lines =
            counterexampleLines(a.rules, ex.of(row.of, k), actionTexts(c.actions));
        out.insert(out.end(), lines.begin(), lines.end());
    }
}

void ll1ConflictLines(const grammar::analysis& a, const grammar::explanations& ex,
                      std::vector<std::string>& out) {
    // As in cellLines, the index ties a conflict to its explanation, here in ex.ll1.
    for (std::size_t k = 0; k < a.ll1.size(); ++k) {
        const grammar::ll1Conflict& c = a.ll1[k];
        // The conflict's own line gives the productions by number, while the counterexample below
        // it goes by productionNames.
        const std::vector<std::string> alternatives =
            texts(c.alternatives, [](std::size_t p) { return std::to_string(p); });
        out.push_back("    " + std::string(a.rules.nameOf(c.nonterminal)) + " on " +
                      std::string(a.rules.shortNameOf(c.terminal)) + ": productions " +
                      listed(alternatives, "and") + "; example " +
                      exampleOf(a.rules, c.example, c.why, true));
        const std::vector<std::string> lines =
            counterexampleLines(a.rules, ex.ll1[k], productionNames(c.alternatives));
        out.insert(out.end(), lines.begin(), lines.end());
    }
}

// These conflicts are given by state and an example; no explanations are passed in, so no
// counterexample follows.
void lr0ConflictLines(const grammar::analysis& a, std::vector<std::string>& out) {
    addLines(out, a.lr0Conflicts, [&](const grammar::lr0Conflict& c) {
        return "    state " + std::to_string(c.state) + "; example " +
               exampleOf(a.rules, c.example, c.why);
    });
}

// Each class's verdict, with its conflicts in its family's form.
void classLines(const grammar::analysis& a, const grammar::explanations& ex,
                std::vector<std::string>& out) {
    out.emplace_back("");
    out.emplace_back("Parser classes");
    for (const grammar::parserClassRow& row : grammar::parserClasses) {
        // The name and its colon are padded to nine, so the verdicts line up: "LALR(1):" takes
        // eight and leaves one blank.
        const std::string head = "  " + padded(std::string(row.name) + ":", 9);
        // An unfinished LR(1) construction gets its reason instead of a verdict, since a count of
        // conflicts over part of the states could read as a yes. row.lr is tested for null before
        // it is used, as not each class need have an LR table.
        if (row.lr != nullptr && row.lr->of == grammar::lrClass::lr1 && !a.lr1.complete) {
            out.push_back(head + "too large: " + a.lr1Refused);
            continue;
        }
        out.push_back(head + verdict(grammar::conflictCount(a, row), row.unit));
        // The family decides the form of the conflicts. The lrTable case dereferences row.lr, so a
        // row of that family must have it set. There is no default: a family added without a case
        // would show its verdict and no conflicts.
        switch (row.family) {
        case grammar::classFamily::ll1:
            ll1ConflictLines(a, ex, out);
            break;
        case grammar::classFamily::lr0:
            lr0ConflictLines(a, out);
            break;
        case grammar::classFamily::lrTable:
            cellLines(a, ex, *row.lr, out);
            break;
        }
    }
    // The LR(1) count is given only where the construction was completed; otherwise the LR(0)
    // count stands alone.
    out.push_back(a.lr1.complete
                      ? "  (LR(1) has " + std::to_string(a.lr1.states.size()) + " states, LR(0) " +
                            std::to_string(a.lr0.states.size()) + ")"
                      : "  (LR(0) has " + std::to_string(a.lr0.states.size()) + " states)");
}

void precedenceLines(const grammar::analysis& a, std::vector<std::string>& out) {
    // A table counts as resolved if precedence settled a conflict in it or if states were dropped
    // from it; either is enough for the section to appear.
    const auto resolved = [&](const grammar::lrClassRow& row) {
        const grammar::lrTable& t = a.*row.table;
        return !t.precedence.empty() || !t.dropped.empty();
    };
    // Tested over all the LR classes before the heading goes out, so that no heading stands
    // without lines.
    if (std::none_of(grammar::lrClasses.begin(), grammar::lrClasses.end(), resolved))
        return;
    out.emplace_back("");
    out.emplace_back("Resolved by precedence and associativity (no longer conflicts)");
    for (const grammar::lrClassRow& row : grammar::lrClasses) {
        const std::vector<std::size_t>& dropped = (a.*row.table).dropped;
        addLines(out, (a.*row.table).precedence, [&](const grammar::precedenceChoice& c) {
            return "  " + padded(std::string(row.name) + ",", 9) + "state " +
                   std::to_string(c.state) + " on " + std::string(a.rules.shortNameOf(c.terminal)) +
                   ": " + listed(actionTexts(c.before), "or") + " -> " + chosenText(c) + ": " +
                   precedenceReason(a, c);
        });
        // Comes after the class's choices, as the states were lost through them. States 4 and 7
        // give "states 4 and 7 dropped", ending in "them"; a single one gives "state 4 dropped",
        // ending in "it".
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
    // Without loops the section is empty, and so is the vector handed to write for it.
    if (loops.empty())
        return;
    out.emplace_back("");
    out.emplace_back("Shift-reduce parse (the SLR(1) table, its conflicts resolved)");
    // A loop can be known without a text that leads to it; the line then says "none found" in
    // place of the quoted example.
    addLines(out, loops, [&](const shiftLoop& l) {
        return "  " + loopSentence(a, l.state, l.terminal, l.production) + "; example " +
               (l.example ? "\"" + grammar::exampleText(a.rules, *l.example) + "\"" : "none found");
    });
}

}  // namespace

// Builds one section at a time and hands it to write before the next is begun, so a caller can
// pass the report on in parts. write is called for each section, even one that came out empty.
void analysisText(const grammar::analysis& a, const grammar::explanations& ex,
                  const std::function<void(const std::vector<std::string>&)>& write) {
    using section = void (*)(const grammar::analysis&, std::vector<std::string>&);
    // The order here is the order of the report. The null entry stands for classLines, whose extra
    // parameter does not fit the pointer type. Keep the size equal to the number of entries: with
    // a larger size the entries left over would be null as well, and the classes would be written
    // again.
    static constexpr std::array<section, 10> sections{
        grammarLines,
        setLines,
        ll1Lines,
        itemLines,
        slrLines,
        lalrLines,
        lr1Lines,
        nullptr,  // the classes, with the explanations of their conflicts
        precedenceLines,
        [](const grammar::analysis& of, std::vector<std::string>& out) {
            // The loops are looked for when this section's turn comes, not before the report
            // starts.
            loopLines(of, shiftLoopsOf(of), out);
        }};
    for (const section lines : sections) {
        std::vector<std::string> out;
        if (lines != nullptr)
            lines(a, out);
        else
            classLines(a, ex, out);
        // Takes off the blanks that padding left. For "ab" and two blanks the last other character
        // is at 1, so the line is cut from 2. In a line of blanks, or an empty one, nothing is
        // found; npos plus 1 wraps round to 0 and the whole line is cleared.
        for (std::string& line : out)
            line.erase(line.find_last_not_of(' ') + 1);
        write(out);
    }
}

// The same report in one piece: it calls the overload above with a writer that appends each
// section to the vector.
std::vector<std::string> analysisText(const grammar::analysis& a, const grammar::explanations& ex) {
    std::vector<std::string> out;
    analysisText(a, ex, [&](const std::vector<std::string>& lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    });
    return out;
}

// Writes a line for each technique in the order of the rows, then the lines of the general
// parsers.
std::vector<std::string> runsText(const grammar::analysis& a, const labRuns& runs) {
    std::vector<std::string> out{"", "Runs"};
    const auto line = [&](const char* who, const outcome& o, const std::string& more) {
        // The tests go from output to stops to refused, and the first that holds decides. An
        // output that is set but empty still reads as prints, with an empty quoted string. What is
        // in more is left out for a run that was refused.
        out.push_back("  " + std::string(who) + ": " +
                      (o.output           ? "prints " + exprtrace::jsonString(*o.output) + more
                       : !o.stops.empty() ? "stops: " + o.stops + more
                                          : "cannot run: " + o.refused));
    };
    // Gathers the cells once for the shift-reduce line, as in "state 3 on +, state 5 on *"; it
    // stays empty if the run met no resolved conflict.
    std::string resolved;
    for (const cell& c : runs.resolved)
        resolved += (resolved.empty() ? "" : ", ") + std::string("state ") +
                    std::to_string(c.first) + " on " + std::string(a.rules.shortNameOf(c.second));
    // The shift-reduce parse says the table it ran on, where it is not the
    // SLR(1) one, and the conflicts that table resolved.
    for (const techniqueRow& t : techniques) {
        // The row is known by the member it fills, not by its key or name, so renaming it does no
        // harm here.
        const bool shifts = t.result == &labRuns::shift;
        const std::string table =
            shifts && runs.table != grammar::lrClass::slr1
                ? std::string(" on the ") + grammar::nameOf(runs.table) + " table"
                : "";
        // The joined name is a temporary that lives until the call returns, and line copies it
        // into its own string, so the pointer does not outlast it.
        line(("derived " + std::string(t.name) + table).c_str(), runs.*t.result,
             shifts && !resolved.empty() ? "; conflicts resolved at " + resolved : "");
    }
    const std::vector<std::string> general = generalRunLines(a, runs.general);
    out.insert(out.end(), general.begin(), general.end());
    return out;
}

}  // namespace exprlab
