/*
 * Renders the program's tables as text for Graphviz's dot: the parser's table as syntax diagrams,
 * an LR automaton, and the lexer's automaton. Small helpers each return one fragment (a node, an
 * arc, a cluster), and the public functions join the fragments between an opening and a closing
 * brace. Node names come from state numbers or final codes, so a node and the arcs that mention it
 * agree without any shared table. Text that comes from a grammar, an item or a character class is
 * escaped before it enters a label. The first two pictures grow as strings, while the lexer's goes
 * through a stream that throws on failure.
 */
#include "pictures/pictures.h"

#include "grammar/notation/reader.h"
#include "grammar/notation/writer.h"

#include "lexer/facodes.h"
#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pictures {

namespace {

// A character as it reads in a picture, escaped for a label of dot's: a
// quote and a backslash by a backslash; a byte that is no printable ASCII
// character by its number, so that the label stays text dot reads.
std::string showChar(char c) {
    switch (c) {
    case ' ':
        // A bare space would be lost among the spaces showClass puts between entries, so it is
        // spelled out.
        return "blank";
    case '\t':
        // The literal holds two backslashes and a t. Dot turns the pair into one, so the picture
        // shows \t; a single backslash would start one of dot's own escapes.
        return "\\\\t";
    case '\n':
        return "\\\\n";
    case '\r':
        return "\\\\r";
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    default:
        break;
    }
    // Where char is signed, a byte from 0x80 up is negative: it would pass the test below as it
    // stands and index digits out of bounds. As unsigned, 0xE9 splits into 0xE and 0x9 and reads
    // \xE9 in the picture.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20U || byte >= 0x7FU) {
        constexpr char digits[] = "0123456789ABCDEF";
        return std::string("\\\\x") + digits[byte >> 4U] + digits[byte & 0xFU];
    }
    return std::string(1, c);
}

// A sorted class with runs of three or more written as ranges: 0-9, a-z.
std::string showClass(const lexer::faMark& mark) {
    std::string out;
    // mark.last is the index of the last character, not a count, hence the <=. Each round takes
    // the longest run of consecutive codes from i to j and goes on after it. The ten digits give i
    // = 0, j = 9 and "0-9". The operators, sorted as * + - /, give the pair "* +", then "-" and
    // "/" alone, because codes are missing between them.
    for (std::int32_t i = 0; i <= mark.last;) {
        std::int32_t j = i;
        while (j < mark.last && mark.chars[j + 1] == mark.chars[j] + 1)
            ++j;
        out += (out.empty() ? "" : " ") + showChar(mark.chars[i]);
        // A range needs at least three characters; a run of two is written as two entries, since a
        // dash would save nothing.
        if (j - i >= 2)
            out += "-" + showChar(mark.chars[j]);
        else if (j > i)
            out += " " + showChar(mark.chars[j]);
        i = j + 1;
    }
    return out;
}

// Every final code that can reach lexerDot needs a row here, because the lookup there is by at(),
// which throws for a code it does not find. The map is built on the first call and shared
// afterwards.
const std::map<std::int32_t, std::string>& finalNames() {
    static const std::map<std::int32_t, std::string> names{
        {lexer::faEnd, "end of text"},   {lexer::faNumber, "number"},
        {lexer::faIdent, "identifier"},  {lexer::faParen, "parenthesis"},
        {lexer::faOperator, "operator"}, {lexer::faBlanks, "blanks (dropped)"},
        {lexer::faKeyword, "keyword"},   {lexer::faReject, "rejected"}};
    return names;
}

// Code -2 becomes final2: an unquoted dot name cannot contain a minus sign. The same name serves
// as the node and, after "lex_", as its id.
std::string finalNode(std::int32_t code) {
    return "final" + std::to_string(-static_cast<long>(code));
}

// Writes the arcs of state s and adds each final code they lead to to finals, so that the caller
// can draw those nodes once, however many states share them.
void drawArcs(std::ostream& out, std::size_t s, const lexer::faState& state,
              std::set<std::int32_t>& finals) {
    // The wording of a default arc depends on the whole state, so its arcs are looked through
    // before one is written. With the expression graph, state 1 also has a digit arc and says "any
    // other"; state 3 has nothing but its default arc and says "any".
    bool classArcs = false;
    for (std::int32_t a = 0; a < state.arcCnt; ++a)
        classArcs = classArcs || state.marks[a] != nullptr;
    const char* otherwise = classArcs ? "any other" : "any";
    for (std::int32_t a = 0; a < state.arcCnt; ++a) {
        // A target from 0 up is a state; a negative one is the code of a finished lexeme and leads
        // to a final node.
        const std::int32_t target = state.targets[a];
        const std::string to = target < 0 ? finalNode(target) : "s" + std::to_string(target);
        if (target < 0)
            finals.insert(target);
        // A null mark is a default arc: it has no class to show and is drawn dashed.
        const auto& mark = state.marks[a];
        out << "  s" << s << " -> " << to << " [id=\"lex_arc_" << s << "_" << a << "\", label=\""
            << (mark ? showClass(*mark) : otherwise) << "\"" << (mark ? "" : ", style=dashed")
            << "];\n";
    }
}

// Doubles as the guard for quoted names and labels. Dot's own escapes such as \l must be added
// after this call, or their backslash would be doubled and printed. The braces build a string of
// two characters, the backslash and c.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text)
        out += c == '"' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
    return out;
}

// A terminal as the grammar's sets name it: a learner's words as well as
// the lexer's eight.
std::string terminalName(const grammar::grammar& rules, std::int32_t t) {
    return escaped(rules.shortNameOf(t));
}

// Terminals are listed in the order of their codes, so equal sets get equal labels: the set of 1,
// 2 and 3 reads {ident number (} with the lexer's terminals.
std::string setLabel(const grammar::grammar& rules, grammar::termSet set) {
    std::string out;
    for (grammar::symbol t = 0; t < rules.terminalCount(); ++t)
        if (grammar::holds(set, t))
            out += (out.empty() ? "" : " ") + terminalName(rules, t);
    return "{" + out + "}";
}

using tablecheck::graphData;

// Where the walk goes from one state, for both outcomes of its test. hit also tells whether the
// pass pushes a state to resume at or pops one.
struct passes {
    std::uint32_t onHit;
    tablecheck::outline hit;
    std::uint32_t onMiss;  // the same as onHit but for a choice
};

// Asks passOf about the same entry twice, with an outline that begins with true for a hit and
// false for a miss. Taking the answers from passOf keeps the decoding of entries out of this code.
// The outline of the miss is dropped, as stateArcs needs only its target.
passes passesOf(const graphData& g, std::uint32_t s) {
    passes out{0, {true}, 0};
    out.onHit = tablecheck::passOf(g, s, g.entries[s], out.hit);
    tablecheck::outline miss{false};
    out.onMiss = tablecheck::passOf(g, s, g.entries[s], miss);
    return out;
}

std::string num(std::uint32_t s) {
    return std::to_string(s);
}

// The shape tells the kind of state, and the shapes must match those in the legend below. A kind
// without a case of its own is drawn as a jump.
std::string stateNode(const graphData& g, const grammar::grammar& rules, std::uint32_t s) {
    using tablecheck::stateKind;
    const stateKind kind = g.kind(s);
    const std::string head = "    q" + num(s) + " [id=\"state_" + num(s) + "\", ";
    switch (kind) {
    case stateKind::choice:
        return head + "shape=diamond, label=\"" + num(s) + "\\nchoice\"];\n";
    case stateKind::accept:
    case stateKind::acceptReturn:
        return head + "shape=box, style=filled, fillcolor=\"#dde8ff\", label=\"" + num(s) +
               "\\naccept " + terminalName(rules, g.required(s)) +
               (kind == stateKind::acceptReturn ? "\\nreturn" : "") + "\"];\n";
    case stateKind::call:
        return head + "shape=component, label=\"" + num(s) + "\\ncall\"];\n";
    case stateKind::ret:
        return head + "shape=doublecircle, label=\"" + num(s) + "\\nreturn\"];\n";
    default:
        return head + "shape=circle, label=\"" + num(s) + "\\njump\"];\n";
    }
}

// The name of the diagram that begins in state s, else of the one that
// holds it.
std::string symbolAt(const graphData& g, const grammar::grammar& rules, std::uint32_t s) {
    // A state listed in starts is named by the diagram it begins, and the first match wins; only
    // other states fall back on the diagram that holds them.
    const auto begins = std::find_if(g.starts.begin(), g.starts.end(),
                                     [&](const graphData::start& d) { return d.state == s; });
    return std::string(
        rules.nameOf(begins != g.starts.end() ? begins->nonterminal : g.diagrams[s]));
}

// An arc to a state of another diagram ends at a box in this one that names
// the diagram and its state, as a syntax diagram names the symbol it uses.
std::string arcTo(const graphData& g, const grammar::grammar& rules, std::uint32_t from,
                  std::uint32_t to, std::string& nodes) {
    // Naming a foreign state inside this cluster would make dot place it here, so only a state of
    // the same diagram is named directly.
    if (g.diagrams[to] == g.diagrams[from])
        return "q" + num(to);
    // The box is named after the state the arc leaves: an arc from state 5 to state 12 of diagram
    // T ends at r5, labelled "T (12)". That is unique because stateArcs calls this at most once
    // for a state; a second call would define the same box again.
    std::string ref = "r" + num(from);
    nodes += "    " + ref + " [id=\"ref_" + num(from) + "\", shape=box, style=rounded, label=\"" +
             escaped(symbolAt(g, rules, to)) + " (" + num(to) + ")\"];\n";
    return ref;
}

std::string arc(const std::string& from, const std::string& to, const std::string& id,
                const std::string& attributes) {
    return "    " + from + " -> " + to + " [id=\"" + id + "\"" +
           (attributes.empty() ? "" : ", " + attributes) + "];\n";
}

// The arcs out of state s, and the nodes they end at that are not states.
std::string stateArcs(const graphData& g, const grammar::grammar& rules, std::uint32_t s,
                      std::string& nodes) {
    const passes on = passesOf(g, s);
    const std::string from = "q" + num(s);
    const std::string id = "arc_" + num(s) + "_";
    if (g.isChoice(s)) {
        // The solid arc is the hit and carries the set that the current terminal is tested
        // against.
        const std::string hit = arc(from, arcTo(g, rules, s, on.onHit, nodes), id + num(on.onHit),
                                    "label=\"" + setLabel(rules, g.choices[s]) + "\"");
        // The miss arc names its state directly: arcTo has already been used for the hit, and its
        // box is named after the same state s.
        if (on.onMiss != tablecheck::outside)
            return hit + arc(from, "q" + num(on.onMiss), id + num(on.onMiss), "style=dashed");
        // A miss with nowhere to go ends the walk. Each such choice gets a fail node of its own,
        // f7 for state 7, which keeps the arc short and inside the cluster.
        nodes +=
            "    f" + num(s) + " [id=\"fail_" + num(s) + "\", shape=octagon, label=\"fail\"];\n";
        return hit + arc(from, "f" + num(s), id + "fail", "style=dashed");
    }
    // A pass that pops goes on in whatever state lies on the stack. The table alone does not tell
    // which, so there is no arc to draw.
    if (on.hit.pops)
        return "";
    // A call has two arcs: the blue one to where the walk goes now, the dotted one to the state it
    // pushed. If state 3 pushes 4 and goes to another diagram, the arcs are q3 to r3 and q3 to q4.
    if (on.hit.pushed != tablecheck::noTerm) {
        const auto resume = static_cast<std::uint32_t>(on.hit.pushed);
        return arc(from, arcTo(g, rules, s, on.onHit, nodes), id + num(on.onHit),
                   "color=\"#3060c0\"") +
               arc(from, "q" + num(resume), "resume_" + num(resume), "style=dotted");
    }
    return arc(from, arcTo(g, rules, s, on.onHit, nodes), id + num(on.onHit), "");
}

// A cluster's name, as dot takes it: quoted where the name is no identifier.
std::string clusterName(std::string_view name) {
    // Dot draws a box around a subgraph only if its name begins with "cluster", so the prefix goes
    // inside the quotes. A name with an apostrophe, such as E', has to be quoted although the
    // grammar notation takes it as a name.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return grammar::notation::isNameChar(c) && c != '\'';
    });
    return plain ? "cluster_" + std::string(name) : "\"cluster_" + escaped(name) + "\"";
}

// Goes through the whole table and picks the states of one diagram. States, extra nodes and arcs
// are gathered apart, because stateArcs yields nodes along with arcs, and every node is to be
// declared before an arc uses it. A state that belongs to no diagram is skipped by every cluster.
std::string cluster(const graphData& g, const grammar::grammar& rules, grammar::symbol diagram) {
    std::string states;
    std::string nodes;
    std::string arcs;
    for (std::uint32_t s = 0; s < g.size(); ++s)
        if (g.diagrams[s] == diagram) {
            states += stateNode(g, rules, s);
            arcs += stateArcs(g, rules, s, nodes);
        }
    return "  subgraph " + clusterName(rules.nameOf(diagram)) + " {\n    label=\"" +
           escaped(rules.nameOf(diagram)) + "\";\n" + states + nodes + arcs + "  }\n";
}

// Every shape and line the clusters use, with what it means.
const char* const legend = R"dot(  subgraph cluster_legend {
    label="legend"; fontsize=10;
    node [fontsize=9]; edge [fontsize=9];
    l_choice [shape=diamond, label="choice"];
    l_accept [shape=box, style=filled, fillcolor="#dde8ff", label="accept\n(return)"];
    l_call [shape=component, label="call"];
    l_jump [shape=circle, label="jump"];
    l_return [shape=doublecircle, label="return"];
    l_fail [shape=octagon, label="fail"];
    l_ref [shape=box, style=rounded, label="X (4)"];
    l_note [shape=plaintext, label="choice: test the current terminal against the set on\lthe solid arc; a dashed arc is taken when it is not in it\laccept: require the terminal, read the next one (and return)\lcall: push the state below it, then go where the blue arc goes\ldotted arc: where a return pops back to after the call\ljump: go on without pushing\lreturn: pop the state to go on with (at the outermost\lreturn, the text must have ended)\lX (4): the diagram of X, which begins in state 4\lfail: the walk stops with an error\l"];
    l_choice -> l_accept [label="{set}"];
    l_choice -> l_fail [style=dashed, label="else"];
    l_call -> l_ref [color="#3060c0", label="call"];
    l_call -> l_jump [style=dotted, label="resume"];
    l_jump -> l_return;
  }
)dot";

// A state: its number, then a line each of its label.
std::string shiftState(const std::vector<std::string>& lines, std::size_t k) {
    // \l ends a line and sets it flush left, so the number and each item need one of their own.
    // State 2 with the single line x has the label 2\lx\l.
    std::string label = num(static_cast<std::uint32_t>(k)) + "\\l";
    for (const std::string& line : lines)
        label += escaped(line) + "\\l";
    return "  s" + num(static_cast<std::uint32_t>(k)) + " [id=\"shift_state_" +
           num(static_cast<std::uint32_t>(k)) + "\", label=\"" + label + "\"];\n";
}

// The arcs of state k: a terminal's is a shift, a nonterminal's the goto
// after a reduction to it.
std::string shiftArcs(const grammar::grammar& rules, const automatonGo& go, std::size_t k) {
    // go is asked about every symbol, terminals and nonterminals alike, and a negative answer
    // means that the state has no arc for it.
    std::string arcs;
    for (grammar::symbol x = 0; x < rules.symbolCnt(); ++x) {
        const std::int32_t to = go(k, x);
        if (to < 0)
            continue;
        const std::string from = num(static_cast<std::uint32_t>(k));
        const std::string target = num(static_cast<std::uint32_t>(to));
        std::string attributes = "label=\"" + escaped(rules.shortNameOf(x)) + "\"";
        if (!rules.isTerminal(x))
            attributes += ", style=dashed";
        // The id names the two states but not the symbol. That is enough in an LR automaton, where
        // all arcs into a state carry the same symbol, so two states are joined by one arc at most
        // in each direction.
        std::string id = "shift_arc_" + from;
        id += "_" + target;
        arcs += arc("s" + from, "s" + target, id, attributes);
    }
    return arcs;
}

}  // namespace

// Built as a string, not a stream: a stream that runs out of memory sets
// its badbit and goes on, and would answer a picture cut short.
std::string syntaxDot(const graphData& graph, const grammar::grammar& rules,
                      std::string_view heading) {
    // The heading stands before the digraph keyword, so it has to be empty or a dot comment that
    // ends its own line.
    std::string out =
        std::string(heading) +
        "digraph syntax {\n  newrank=true;\n  node [fontname=\"sans\", fontsize=10];\n"
        "  edge [fontname=\"sans\", fontsize=9];\n";
    // The first states of the diagrams, chained by invisible arcs on one rank, line the diagrams
    // up in the order of starts: for states 0, 5 and 9 the chain is q0 -> q5 -> q9. newrank=true
    // lets one rank span several clusters. The chain is written after the clusters, when each of
    // its states already has its place in one.
    std::string entries;
    for (const graphData::start& d : graph.starts) {
        out += cluster(graph, rules, d.nonterminal);
        entries += (entries.empty() ? "" : " -> ") + ("q" + num(d.state));
    }
    out += "  { rank=same; " + entries + " [style=invis]; }\n";
    // States without a diagram appear in no cluster, so their numbers go into the caption instead
    // of vanishing silently.
    std::string unreached;
    for (std::uint32_t s = 0; s < graph.size(); ++s)
        if (graph.diagrams[s] == grammar::noSymbol)
            unreached += (unreached.empty() ? "" : ", ") + num(s);
    out += legend;
    // Dot hands a graph's attributes down to subgraphs that come later, so the caption and its
    // font size stand after all of them.
    if (!unreached.empty())
        out += "  label=\"Not drawn: state " + unreached +
               ", which closes the table and which nothing leads to.\";\n  fontsize=10;\n";
    return out + "}\n";
}

// Knows nothing of how the automaton is stored: label(k) answers the lines of state k, and go(k,
// x) its target on symbol x or a negative number. Any automaton with states numbered from 0 can be
// drawn this way. label is called once for a state, go once for each state and symbol.
std::string automatonDot(const grammar::grammar& rules, std::size_t states,
                         const automatonLabel& label, const automatonGo& go,
                         std::string_view heading) {
    std::string out = std::string(heading) +
                      "digraph shift {\n  rankdir=LR;\n  node [fontname=\"sans\", fontsize=10, "
                      "shape=box];\n  edge [fontname=\"sans\", fontsize=9];\n";
    for (std::size_t k = 0; k < states; ++k)
        out += shiftState(label(k), k);
    for (std::size_t k = 0; k < states; ++k)
        out += shiftArcs(rules, go, k);
    return out + "}\n";
}

// The items of an LR(0) state, its kernel first (the items the shift or
// goto into it moved on), then those its closure brought in.
std::string shiftDot(const grammar::grammar& rules, const grammar::lr0Collection& states,
                     std::string_view heading) {
    // Built once for all states. Both functions below hold references to locals and parameters of
    // this call, which is sound because automatonDot has finished with them when it returns its
    // string.
    const grammar::itemIndex at(rules);
    return automatonDot(
        rules, states.states.size(),
        [&](std::size_t k) {
            const grammar::lr0State& state = states.states[k];
            std::vector<std::string> lines(state.kernel.size());
            std::transform(state.kernel.begin(), state.kernel.end(), lines.begin(),
                           [&](grammar::item i) { return grammar::itemText(rules, at, i); });
            // An item that is in the kernel as well has its line already, so it is passed over
            // here and no item is listed twice.
            for (const grammar::item i : state.items)
                if (!state.kernel.contains(i))
                    lines.push_back(grammar::itemText(rules, at, i));
            return lines;
        },
        [&](std::size_t k, grammar::symbol x) { return states.go(k, x); }, heading);
}

// expressionGraph copies the rows that the plain lexAnalyzer constructor installs, so the picture
// follows any change to that table.
std::string lexerDot() {
    return lexerDot(lexer::expressionGraph(),
                    "// The expression lexer's automaton: states, arcs with their character\n"
                    "// classes, and final codes. A dashed arc takes every character no class\n"
                    "// arc of its state holds; a character with no arc out of state 0 is\n"
                    "// rejected. Generated by drawgraphs.\n");
}

std::string lexerDot(const lexer::lexerGraph& graph, std::string_view heading,
                     std::string_view note) {
    // The analyzer needs a reader, but no lexeme is ever fetched here, so an empty text will do.
    // Drawing the installed automaton instead of the rows of graph shows the character classes as
    // the automaton holds them. The reader is declared first so that it outlives the analyzer
    // built over it.
    lexer::textReader text("");
    const lexer::lexAnalyzer analyzer(text, graph);
    std::ostringstream out;
    // A stream that runs out of memory would set its badbit and go on,
    // answering a picture cut short: this one throws instead.
    out.exceptions(std::ios::badbit);
    out << heading
        << "digraph lexer {\n  rankdir=LR;\n  node [fontname=\"sans\"];\n"
           "  edge [fontname=\"sans\", fontsize=10];\n";
    // The end and the rejection are drawn below as dotted arcs from state 0, not as arcs of the
    // graph, so drawArcs need not meet them; they are put in beforehand to make sure their nodes
    // are drawn.
    std::set<std::int32_t> finals{lexer::faEnd, lexer::faReject};
    const auto& states = analyzer.fa->states;
    for (std::size_t s = 0; s < states.size(); ++s)
        out << "  s" << s << " [id=\"lex_state_" << s << "\", shape=circle, label=\"" << s
            << "\"];\n";
    for (std::size_t s = 0; s < states.size(); ++s)
        drawArcs(out, s, *states[s], finals);
    out << "  s0 -> " << finalNode(lexer::faEnd)
        << " [id=\"lex_end\", label=\"end of text\", style=dotted];\n"
        << "  s0 -> " << finalNode(lexer::faReject)
        << " [id=\"lex_reject\", label=\"no arc\", style=dotted];\n";
    // The set gives each code once, lowest first, so the output is the same on every run. A code
    // that finalNames lacks throws here instead of giving a node without a name.
    for (const std::int32_t code : finals)
        out << "  " << finalNode(code) << " [id=\"lex_" << finalNode(code)
            << "\", shape=box, style=rounded, label=\"" << code << "\\n"
            << finalNames().at(code) << "\"];\n";
    if (!note.empty())
        out << "  label=\"" << escaped(note) << "\";\n  labelloc=b;\n  fontsize=10;\n";
    out << "}\n";
    return out.str();
}

}  // namespace pictures
