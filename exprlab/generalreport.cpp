/*
 * Writes the results of the general parsers as text lines, short verdicts and JSON. Everything
 * here reads a finished run and changes nothing in it. The Earley text goes from the chart to the
 * trees and then to the derivations, going past the chart only for a sentence; the CYK text draws
 * the table as a triangle over the lexemes. Wherever a verdict is given, a bound that was met is
 * looked at before the sentence flag, since a search that stopped early has decided nothing.
 */
#include "exprlab/generalreport.h"

#include "exprlab/counterreport.h"

#include "grammar/notation/writer.h"

#include <algorithm>

namespace exprlab {

namespace {

// For the signed indexes the parsers store. A negative one would turn into a huge index, so
// callers pass only those that name a real place.
std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// These words are values in the JSON. The complete case leaves the switch for the return at the
// end, so that every path returns a string.
const char* howName(grammar::itemHow how) {
    switch (how) {
    case grammar::itemHow::start:
        return "start";
    case grammar::itemHow::predict:
        return "predict";
    case grammar::itemHow::scan:
        return "scan";
    case grammar::itemHow::complete:
        break;
    }
    return "complete";
}

// An item's address in the chart, set first: the first item of set 3 is 3:0. The same form labels
// the lines, so a reader can look up the items that howText names.
std::string placeText(grammar::itemAt i) {
    return std::to_string(i.set) + ":" + std::to_string(i.index);
}

// A completed item has two sources, by and from, where a predicted or scanned one has just from,
// and a start item has none.
std::string howText(const grammar::earleyItem& item) {
    switch (item.how) {
    case grammar::itemHow::start:
        return "start";
    case grammar::itemHow::predict:
        return "predicted by " + placeText(item.from);
    case grammar::itemHow::scan:
        return "scanned from " + placeText(item.from);
    case grammar::itemHow::complete:
        break;
    }
    return "completed by " + placeText(item.by) + ", from " + placeText(item.from);
}

// The origin is the number of the set the item began in, so [.., 0] marks an item that reaches
// back to the start of the text.
std::string itemText(const grammar::grammar& g, const grammar::earleyItem& item) {
    return "[" + grammar::dottedText(g, at(item.production), at(item.dot)) + ", " +
           std::to_string(item.origin) + "]";
}

// A lexeme as a set's heading names it: "+", identifier "a".
std::string lexemeText(const grammar::grammar& g, const generalRuns& r, std::size_t k) {
    const grammar::symbol t = r.lexed.terminals[k];
    const std::string word = "\"" + r.lexed.words[k] + "\"";
    return g.kindOf(t) == grammar::terminalKind::word ? word
                                                      : std::string(g.nameOf(t)) + " " + word;
}

// Set s stands between lexeme s - 1 and lexeme s, so n lexemes give places 0 to n. For the lexemes
// a + a, set 1 comes after the first a and before "+", and set 3 has no lexeme ahead. There the
// heading tells a byte the lexer rejected from a true end, and an end from an empty text.
std::string setHeading(const grammar::grammar& g, const generalRuns& r, std::size_t s) {
    const std::size_t n = r.lexed.terminals.size();
    std::string out = "  set " + std::to_string(s);
    if (s > 0)
        out += ", after " + lexemeText(g, r, s - 1);
    if (s < n)
        out += ", before " + lexemeText(g, r, s);
    else if (r.lexed.rejected)
        out += ", before a byte no terminal begins with";
    else
        out += s > 0 ? ", at the end of the text" : ", the text empty";
    return out;
}

// Pads on the right and never cuts: a string already as wide as the column comes back whole.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// The order of the tests matters. A chart that met its bound proves nothing, so that is said
// first; a sentence is next; the rest explain a failure, the rejected byte before the chart's own
// reasons.
std::string chartEnd(const grammar::grammar& g, const generalRuns& r) {
    const grammar::earleyChart& c = r.earley.chart;
    const std::size_t n = r.lexed.terminals.size();
    if (c.bounded)
        return "  stopped: the chart met its bound of " + std::to_string(c.bound) +
               " items and links in set " + std::to_string(c.sets.size() - 1);
    // Acceptance is production 0 with its dot past the first symbol and origin 0, found in the set
    // after the last lexeme. The final message below names the same item as lacking.
    if (c.sentence)
        return "  a sentence of the grammar: set " + std::to_string(n) + " holds [" +
               grammar::dottedText(g, 0, 1) + ", 0]";
    if (r.lexed.rejected)
        return "  no sentence of the grammar: a byte after lexeme " + std::to_string(n) +
               " begins no terminal";
    // An empty last set means the lexeme before it could not be scanned. With three sets, the last
    // empty, no item of set 1 takes lexeme 1, the second one, so set 2 is empty. Asking for two
    // sets or more keeps the subtraction of 2 from wrapping.
    if (c.sets.size() >= 2 && c.sets.back().empty())
        return "  no sentence of the grammar: no item of set " + std::to_string(c.sets.size() - 2) +
               " takes " + lexemeText(g, r, c.sets.size() - 2) + ", so set " +
               std::to_string(c.sets.size() - 1) + " is empty";
    return "  no sentence of the grammar: set " + std::to_string(n) + " lacks [" +
           grammar::dottedText(g, 0, 1) + ", 0]";
}

// Each set is gone through twice: once to find its widest item, once to write the lines with the
// reasons lined up two blanks past it. The width is found anew for each set, so one long item
// widens its own set alone.
std::vector<std::string> chartLines(const grammar::grammar& g, const generalRuns& r) {
    std::vector<std::string> out{
        "",
        "Earley chart (Earley parse); each item [A -> α . β, origin], set:place, and how it came"};
    const grammar::earleyChart& c = r.earley.chart;
    for (std::size_t s = 0; s < c.sets.size(); ++s) {
        out.push_back(setHeading(g, r, s));
        std::size_t width = 0;
        for (const grammar::earleyItem& item : c.sets[s])
            width = std::max(width, itemText(g, item).size());
        for (std::size_t k = 0; k < c.sets[s].size(); ++k) {
            const grammar::earleyItem& item = c.sets[s][k];
            out.push_back(
                "    " +
                padded(placeText({static_cast<std::int32_t>(s), static_cast<std::int32_t>(k)}), 8) +
                padded(itemText(g, item), width + 2) + howText(item));
        }
        if (c.sets[s].empty())
            out.emplace_back("    (empty)");
    }
    out.push_back(chartEnd(g, r));
    return out;
}

// The span takes in from and leaves out to: from 1 to 3 quotes lexemes 1 and 2. Equal ends quote
// nothing and are worded as the empty text.
std::string spanText(const generalRuns& r, std::int32_t from, std::int32_t to) {
    std::string text;
    for (std::int32_t k = from; k < to; ++k)
        text += (k == from ? "" : " ") + r.lexed.words[at(k)];
    return "from " + std::to_string(from) + " to " + std::to_string(to) +
           (text.empty() ? " (the empty text)" : " (\"" + text + "\")");
}

// Trees are stored from 0 and written from 1. The count may be larger than the number shown, since
// it covers all the trees while the list was cut to those asked for.
std::vector<std::string> treeSection(const grammar::grammar& g, const generalRuns& r) {
    const grammar::textTrees& t = r.earley.trees;
    std::vector<std::string> out{"", "Trees of the text (Earley parse): " + countText(g, t.count)};
    for (std::size_t k = 0; k < t.shown.size(); ++k) {
        out.push_back("  tree " + std::to_string(k + 1) + ", " +
                      std::to_string(t.shown[k].tree.nodes.size()) + " nodes:");
        treeLines(g, t.shown[k].tree, r.lexed.words, out, "      ");
    }
    if (t.bounded)
        out.emplace_back("  the search for the trees met its bound before it found more");
    if (t.ambiguity) {
        const grammar::parting& p = *t.ambiguity;
        const std::string node =
            std::string(g.nameOf(p.nonterminal)) + " " + spanText(r, p.from, p.to);
        // One production means both trees use the same rule at this node and differ in where its
        // parts divide the text. Otherwise the first entry belongs to tree 1 and the second to
        // tree 2.
        if (p.productions.size() == 1)
            out.push_back("  ambiguous: trees 1 and 2 part at " + node + ", which " +
                          grammar::notationText(g, p.productions[0]) +
                          " derives in both, split differently");
        else
            out.push_back("  ambiguous: trees 1 and 2 part at " + node + ": tree 1 derives it by " +
                          grammar::notationText(g, p.productions[0]) + ", tree 2 by " +
                          grammar::notationText(g, p.productions[1]));
    }
    return out;
}

// A form with the nonterminal rewritten next in brackets and the handle in
// braces, glued to the symbols so that a terminal "[" stays apart.
std::string formText(const grammar::grammar& g, const grammar::sententialForm& f) {
    // For E + T with handle 2 to 3 the result is "E + {T}", and with T also rewritten next it is
    // "E + {[T]}". An empty handle covers no symbol, so it is written as a mark of its own: at
    // place 1 in a b it gives "a {} b".
    std::string out;
    const auto n = static_cast<std::int32_t>(f.symbols.size());
    const bool emptyHandle = f.handleFrom >= 0 && f.handleFrom == f.handleTo;
    // Runs one step past the last symbol, because an empty handle may stand at the end of the
    // form. The break below then stops before any symbol is read there.
    for (std::int32_t k = 0; k <= n; ++k) {
        if (emptyHandle && k == f.handleFrom)
            out += (out.empty() ? "" : " ") + std::string("{}");
        if (k == n)
            break;
        const bool rewritten = k == f.rewritten;
        out += out.empty() ? "" : " ";
        // The opening brace goes outside the bracket and the closing one after it, so the two
        // marks nest when a symbol carries both. handleTo is one past the handle, hence the test
        // on k + 1.
        out += k == f.handleFrom && !emptyHandle ? "{" : "";
        out += rewritten ? "[" : "";
        out += g.shortNameOf(f.symbols[at(k)]);
        out += rewritten ? "]" : "";
        out += k + 1 == f.handleTo && !emptyHandle ? "}" : "";
    }
    return out;
}

// Needs derivations to be present, as it reads them without a test; earleyText makes sure of that
// before the call.
std::vector<std::string> derivationSection(const grammar::grammar& g, const generalRuns& r) {
    const earleyRun& e = r.earley;
    std::vector<std::string> out{"", "Derivations of tree " + std::to_string(e.derived + 1) +
                                         "; the nonterminal rewritten next in [ ], the handle "
                                         "in { }"};
    // Such derivations have no forms worth listing, so the reason takes their place and the
    // heading stays.
    if (e.derivations->tooLong) {
        out.push_back("  not written: their forms would hold more than " +
                      std::to_string(grammar::mostDerivationSymbols) + " symbols");
        return out;
    }
    // Both prefixes are eight characters wide, so the first form, which has no arrow, lines up
    // with those derived from it.
    const auto write = [&](const char* kind, const std::vector<grammar::sententialForm>& forms) {
        out.push_back(std::string("  ") + kind);
        for (std::size_t k = 0; k < forms.size(); ++k)
            out.push_back(std::string(k == 0 ? "        " : "    =>  ") + formText(g, forms[k]));
    };
    write("leftmost", e.derivations->leftmost);
    write("rightmost", e.derivations->rightmost);
    return out;
}

// Needs the normal form, whose name 0 is taken as the start symbol; cykText returns before this
// call when there is none. The two limits come first because the sentence flag means nothing for a
// table that was not filled to the end.
std::string cykEnd(const generalRuns& r) {
    const cykRun& c = r.cyk;
    const std::string start = c.normal.form->names[0];
    const std::size_t n = r.lexed.terminals.size();
    if (c.table.tooLong)
        return "  not filled: the text has " + std::to_string(n) + " lexemes, more than the " +
               std::to_string(grammar::maxCykLexemes) + " the table is filled for";
    if (c.table.bounded)
        return "  stopped: the table passed its bound of " + std::to_string(grammar::cykWork) +
               " pairs tried";
    if (r.lexed.rejected)
        return "  no sentence of the grammar: a byte after lexeme " + std::to_string(n) +
               " begins no terminal";
    // An empty text has no lexeme to start a cell from, so there is no top cell to point at and
    // the answer is worded by the empty text instead.
    if (n == 0)
        return c.table.sentence
                   ? "  a sentence of the grammar: " + start + " derives the empty text"
                   : "  no sentence of the grammar: " + start + " does not derive the empty text";
    return c.table.sentence ? "  a sentence of the grammar: " + start + " is in the top cell (0, " +
                                  std::to_string(n) + ")"
                            : "  no sentence of the grammar: " + start +
                                  " is not in the top cell (0, " + std::to_string(n) + ")";
}

}  // namespace

// The three cases are tested from the least countable down, as count is a usable number only when
// neither flag is set. The infinite case names a nonterminal that derives itself, the cause of
// there being no end of trees. A count of 1 is written "1 tree", any other with the plural.
std::string countText(const grammar::grammar& g, const grammar::treeCount& c) {
    if (c.infinite)
        return "infinitely many: " + std::string(g.nameOf(c.cycle)) + " derives " +
               std::string(g.nameOf(c.cycle));
    if (c.more)
        return "more than 10^15 trees";
    return std::to_string(c.count) + (c.count == 1 ? " tree" : " trees");
}

// Without a sentence the chart and its closing line are the whole report. Derivations are added
// only if the tree asked for was found.
std::vector<std::string> earleyText(const grammar::analysis& a, const generalRuns& r) {
    std::vector<std::string> out = chartLines(a.rules, r);
    if (!r.earley.chart.sentence)
        return out;
    const std::vector<std::string> trees = treeSection(a.rules, r);
    out.insert(out.end(), trees.begin(), trees.end());
    if (r.earley.derivations) {
        const std::vector<std::string> d = derivationSection(a.rules, r);
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

// Without a normal form the report is the heading and the reason for the refusal. With one, it
// closes with a verdict whether or not there was a table to draw.
std::vector<std::string> cykText(const generalRuns& r) {
    const cykRun& c = r.cyk;
    std::vector<std::string> out{"", "CYK table (CYK parse) over the grammar in Chomsky normal "
                                     "form, as exprlab --transform cnf writes it; the cell of "
                                     "length l from lexeme i holds the nonterminals that derive "
                                     "those l lexemes"};
    if (!c.normal.form) {
        out.push_back("  cannot run: " + c.normal.written.refused);
        return out;
    }
    const std::size_t n = r.lexed.terminals.size();
    const auto& cells = c.table.cells;
    if (!cells.empty()) {
        // A column a lexeme, as wide as its widest cell; the longest spans on top.
        std::vector<std::vector<std::string>> text(n);
        // A column belongs to the lexeme its spans begin at. It starts as wide as the word, which
        // is written beneath it, and grows to its widest cell.
        std::vector<std::size_t> width(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            width[i] = r.lexed.words[i].size();
            // The cells of lexeme i come in order of length, the one for length l at l - 1. A cell
            // with no nonterminal gets a dash, so that its column does not look left out.
            for (const auto& cell : cells[i]) {
                std::string names;
                for (const std::int32_t m : cell)
                    names += (names.empty() ? "" : ",") + c.normal.form->names[at(m)];
                text[i].push_back(names.empty() ? "-" : names);
                width[i] = std::max(width[i], text[i].back().size());
            }
        }
        // The 7 characters of "length ", the digits of the largest length and two blanks: 11 for a
        // text of 12 lexemes.
        const std::size_t label = std::string("length ").size() + std::to_string(n).size() + 2;
        // Counts down to 1 and stops when l is 0, so the unsigned l never goes below it and l - 1
        // is always a valid place.
        for (std::size_t l = n; l >= 1; --l) {
            std::string line = "  " + padded("length " + std::to_string(l), label);
            // A span must end within the text, so each line has n - l + 1 cells: for three lexemes
            // the lines hold 1, 2 and 3 cells, which gives the triangle.
            for (std::size_t i = 0; i + l <= n; ++i)
                line += padded(text[i][l - 1], width[i] + 2);
            // The padding of the last column would leave blanks at the end of the line; the row of
            // words below is trimmed the same way.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out.push_back(line);
        }
        std::string words = "  " + std::string(label, ' ');
        for (std::size_t i = 0; i < n; ++i)
            words += padded(r.lexed.words[i], width[i] + 2);
        while (!words.empty() && words.back() == ' ')
            words.pop_back();
        out.push_back(words);
    }
    out.push_back(cykEnd(r));
    return out;
}

// One line per parser. The Earley line puts the bound before the verdict, and the CYK line goes
// through refusal, length and bound before it reads the sentence flag. A rejected byte needs no
// case here, as cykOf has already cleared the flag for it.
std::vector<std::string> generalRunLines(const grammar::analysis& a, const generalRuns& r) {
    std::vector<std::string> out;
    const earleyRun& e = r.earley;
    out.push_back(std::string("  Earley parse: ") +
                  (e.chart.bounded ? "stops: the chart met its bound of " +
                                         std::to_string(e.chart.bound) + " items and links"
                   : e.chart.sentence
                       ? "a sentence of the grammar, " + countText(a.rules, e.trees.count)
                       : std::string("no sentence of the grammar")));
    const cykRun& c = r.cyk;
    std::string cyk = "  CYK parse: ";
    if (!c.normal.form)
        cyk += "cannot run: " + c.normal.written.refused;
    else if (c.table.tooLong)
        cyk += "stops: the text has more than " + std::to_string(grammar::maxCykLexemes) +
               " lexemes, the most the table is filled for";
    else if (c.table.bounded)
        cyk += "stops: the table passed its bound of " + std::to_string(grammar::cykWork) +
               " pairs tried";
    else
        cyk += c.table.sentence ? "a sentence of the grammar" : "no sentence of the grammar";
    out.push_back(cyk);
    return out;
}

// Rests on Earley's chart alone, which needs no normal form. A chart that met its bound gives
// "undecided" rather than "no sentence".
std::string grammarVerdict(const grammar::grammar& g, const generalRuns& r) {
    const earleyRun& e = r.earley;
    if (e.chart.bounded)
        return "undecided: Earley's chart met its bound before the end of the text";
    if (!e.chart.sentence)
        return "no sentence of the grammar";
    return "a sentence of the grammar (Earley: " + countText(g, e.trees.count) + ")";
}

// Writes the members "earley" and "cyk" into an object the caller has open, and closes what it
// opens itself. The calls are chained, so each close must match its own object or array. Unlike
// the text report it writes every member whatever the verdict, with null where there is no
// ambiguity or no derivation.
void generalJson(exprtrace::jsonLine& j, const grammar::analysis& a, const generalRuns& r) {
    const grammar::grammar& g = a.rules;
    const earleyRun& e = r.earley;
    // The productions as the items name them, each its left side first:
    // a reader needs no analysis beside the chart.
    j.key("earley").object().key("productions").array();
    // Production 0 is included, so an item's production number indexes this array directly. As the
    // left side takes the first place, the symbol after the dot is at dot + 1: in ["E", "E", "+",
    // "T"] with dot 1 it is "+".
    for (std::size_t p = 0; p < g.productions.size(); ++p) {
        j.array().value(g.shortNameOf(g.productions[p].lhs));
        for (const grammar::symbol s : g.productions[p].rhs)
            j.value(g.shortNameOf(s));
        j.close();
    }
    j.close().key("sets").array();
    for (const auto& set : e.chart.sets) {
        j.array();
        for (const grammar::earleyItem& item : set) {
            j.object()
                .member("production", item.production)
                .member("dot", item.dot)
                .member("origin", item.origin)
                .member("how", howName(item.how));
            // A reader must expect these members to be absent: "from" is left out for a start
            // item, and "by" is there for a completed one alone.
            if (item.how != grammar::itemHow::start)
                j.key("from").array().value(item.from.set).value(item.from.index).close();
            if (item.how == grammar::itemHow::complete)
                j.key("by").array().value(item.by.set).value(item.by.index).close();
            j.close();
        }
        j.close();
    }
    j.close().member("sentence", e.chart.sentence).member("bounded", e.chart.bounded);
    j.key("trees").object().key("count");
    // The count is a string when there is no exact number and a number otherwise, so a reader must
    // look at its type first. "cycle" follows only in the infinite case.
    if (e.trees.count.infinite)
        j.value("infinite");
    else if (e.trees.count.more)
        j.value("more than 10^15");
    else
        j.value(static_cast<std::int64_t>(e.trees.count.count));
    if (e.trees.count.infinite)
        j.member("cycle", g.nameOf(e.trees.count.cycle));
    j.key("shown").array();
    for (const grammar::shownTree& t : e.trees.shown)
        treeJson(j, g, t.tree);
    j.close().member("bounded", e.trees.bounded).close();
    j.key("ambiguity");
    if (e.trees.ambiguity) {
        const grammar::parting& p = *e.trees.ambiguity;
        j.object().member("nonterminal", g.nameOf(p.nonterminal)).member("from", p.from);
        j.member("to", p.to).key("productions").array();
        // Holds one production when both trees use the same one and split it differently, as in
        // the text report.
        for (const std::size_t q : p.productions)
            j.value(q);
        j.close().member("node", p.node).close();
    } else {
        j.null();
    }
    j.key("derivations");
    if (e.derivations) {
        // Counted from 1, as the option that asked for it is, while derived is an index from 0.
        j.object().member("tree", e.derived + 1);
        const auto forms = [&](const char* kind, const std::vector<grammar::sententialForm>& fs) {
            j.key(kind).array();
            for (const grammar::sententialForm& f : fs) {
                j.array();
                for (const grammar::symbol s : f.symbols)
                    j.value(g.shortNameOf(s));
                j.close();
            }
            j.close();
        };
        forms("leftmost", e.derivations->leftmost);
        forms("rightmost", e.derivations->rightmost);
        // Where each form is rewritten, and the handle of each rightmost one.
        j.key("marks").object().key("leftmost").array();
        // The marks are parallel to the forms written above: entry k of each list belongs to form
        // k of its derivation.
        for (const grammar::sententialForm& f : e.derivations->leftmost)
            j.value(f.rewritten);
        j.close().key("rightmost").array();
        for (const grammar::sententialForm& f : e.derivations->rightmost)
            j.value(f.rewritten);
        j.close().key("handles").array();
        for (const grammar::sententialForm& f : e.derivations->rightmost) {
            // A negative start means the form has no handle. Null keeps its place, so the later
            // handles still line up with their forms; an empty handle is written as a pair of
            // equal numbers.
            if (f.handleFrom < 0)
                j.null();
            else
                j.array().value(f.handleFrom).value(f.handleTo).close();
        }
        j.close().close();
        j.member("tooLong", e.derivations->tooLong).close();
    } else {
        j.null();
    }
    j.close();
    const cykRun& c = r.cyk;
    j.key("cyk").object();
    // An empty refusal is the sign that the normal form was written. Otherwise "grammar" is null
    // and "refused" gives the reason.
    if (c.normal.written.refused.empty())
        j.member("grammar", c.normal.written.grammar);
    else
        j.key("grammar").null().member("refused", c.normal.written.refused);
    j.key("table").array();
    // Indexed by first lexeme, then by length less one, so the cell at [1][0] covers lexeme 1
    // alone. A refused grammar has had no table filled, so this loop does not reach the names of a
    // form that is not there.
    for (const auto& row : c.table.cells) {
        j.array();
        for (const auto& cell : row) {
            j.array();
            for (const std::int32_t m : cell)
                j.value(c.normal.form->names[at(m)]);
            j.close();
        }
        j.close();
    }
    j.close().member("sentence", c.table.sentence);
    // A reader should look at these two flags before trusting "sentence": with either set, false
    // does not mean that the text is no sentence.
    j.member("tooLong", c.table.tooLong).member("bounded", c.table.bounded).close();
}

}  // namespace exprlab
