/*
 * Turns a grammar counterexample into indented text lines for a reader and into a JSON member.
 * Both forms take the parsing ways as a list of names and leave without writing when no search was
 * made. The text form reads the sentences and search ends by the index of the way, so these must
 * be at least as long as that list. Each sentence's tree is walked from node 0 with an explicit
 * stack, and the reason comes from counterWhyText in both forms.
 */
#include "exprlab/counterreport.h"

#include "exprlab/counterwhy.h"

#include "grammar/explain/examples.h"
#include "grammar/notation/writer.h"

#include <algorithm>

namespace exprlab {

namespace {

constexpr const char* indent = "      ";

// Node links are signed 32-bit numbers; a negative one would become a huge index here, so callers
// pass only links that name a node.
std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// A way without a sentence: proven to need none, never met, or left
// undecided.
const char* unfound(grammar::wayEnd end) {
    switch (end) {
    case grammar::wayEnd::bounded:
        return "undecided within the search's bound";
    case grammar::wayEnd::unsought:
        return "undecided, the search's bound spent before it";
    case grammar::wayEnd::unmet:
        return "no sentence meets the cell";
    default:
        return "no sentence needs it";
    }
}

// How each way's search ended, as the JSON names it.
const char* endName(grammar::wayEnd end) {
    switch (end) {
    case grammar::wayEnd::found:
        return "needs";
    case grammar::wayEnd::ambiguous:
        return "ambiguous";
    case grammar::wayEnd::none:
        return "none";
    case grammar::wayEnd::unmet:
        return "unmet";
    // Both bounded and unsought end here: the JSON doesn't tell them apart, while unfound words
    // them differently.
    default:
        return "undecided";
    }
}

// Where a sentence meets its conflict, as the trace counts lexemes.
std::string meeting(const grammar::grammar& g, const grammar::sentence& s) {
    // The position counts from 0 and the text from 1: an s.at of 2 in a sentence of five terminals
    // gives "at lexeme 3". A position equal to the length means that the whole sentence was read
    // first.
    if (s.at >= s.text.size())
        return "at the end of the text";
    return "at lexeme " + std::to_string(s.at + 1) + ", " + grammar::termText(g, s.text[s.at]);
}

}  // namespace

// A node a line, each child two blanks further in; a terminal with the
// spelling the sentence gives it where that is not its name.
void treeLines(const grammar::grammar& g, const grammar::parseTree& t,
               const std::vector<std::string>& words, std::vector<std::string>& out,
               std::string_view margin) {
    // Counts the terminals met so far. It pairs them with words only because the walk reaches the
    // leaves from left to right.
    std::size_t read = 0;
    std::vector<std::pair<std::int32_t, std::size_t>> todo{{0, 0}};
    while (!todo.empty() && !t.nodes.empty()) {
        const auto [k, depth] = todo.back();
        todo.pop_back();
        const grammar::parseTree::node& n = t.nodes[at(k)];
        std::string line =
            std::string(margin) + std::string(2 * depth, ' ') + std::string(g.shortNameOf(n.name));
        // When words runs out, the remaining terminals are still printed, by name alone.
        if (g.isTerminal(n.name) && read < words.size()) {
            if (words[read] != g.shortNameOf(n.name))
                line += " " + words[read];
            ++read;
        }
        out.push_back(line);
        // Pushed last to first, so that the leftmost child is popped next and its whole subtree is
        // printed before its sibling.
        for (auto child = n.children.rbegin(); child != n.children.rend(); ++child)
            todo.emplace_back(*child, depth + 1);
    }
}

// Without recursion: a tree nests as deep as its sentence is long.
void treeJson(exprtrace::jsonLine& j, const grammar::grammar& g, const grammar::parseTree& t) {
    // A terminal becomes a string and any other node an array that starts with its name: S over a
    // terminal a and a childless Y gives ["S","a",["Y"]]. Node 0 must exist, so the caller tests
    // for an empty tree.
    std::vector<std::pair<std::int32_t, std::size_t>> open;  // a node, its next child
    const auto enter = [&](std::int32_t k) {
        const grammar::parseTree::node& n = t.nodes[at(k)];
        if (g.isTerminal(n.name)) {
            j.value(g.shortNameOf(n.name));
            return;
        }
        j.array().value(g.shortNameOf(n.name));
        open.emplace_back(k, 0);
    };
    enter(0);
    while (!open.empty()) {
        auto& [k, next] = open.back();
        const std::vector<std::int32_t>& children = t.nodes[at(k)].children;
        if (next == children.size()) {
            j.close();
            open.pop_back();
            continue;
        }
        // The index is advanced before enter runs. This order matters: enter may grow open, which
        // leaves k and next dangling, so neither is used afterwards.
        enter(children[next++]);
    }
}

std::vector<std::string> counterexampleLines(const grammar::grammar& g,
                                             const grammar::counterexample& c,
                                             const std::vector<std::string>& ways) {
    std::vector<std::string> out;
    if (!c.sought)
        return out;
    if (c.ambiguous)
        out.push_back(std::string(indent) + "ambiguous: " + counterWhyText(g, c, ways));
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const std::optional<grammar::sentence>& s = c.sentences[i];
        if (!s) {
            out.push_back(std::string(indent) + ways[i] + ": " + unfound(c.ends[i]));
            continue;
        }
        // A sentence parsed both ways is said so once, above: a way does
        // not need it.
        const bool shared = c.ends[i] == grammar::wayEnd::ambiguous;
        out.push_back(
            std::string(indent) + ways[i] +
            (shared ? " parses it so" : " needs \"" + grammar::exampleText(g, s->text) + "\"") +
            ", meeting the conflict " + meeting(g, *s) + ":");
        // Two blanks deeper than the way's own line, so the root stands at column 8.
        treeLines(g, s->tree, grammar::exampleWords(g, s->text), out, std::string(indent) + "  ");
    }
    if (!c.ambiguous)
        out.push_back(std::string(indent) + "why: " + counterWhyText(g, c, ways));
    return out;
}

void counterexampleJson(exprtrace::jsonLine& j, const grammar::grammar& g,
                        const grammar::counterexample& c, const std::vector<std::string>& ways) {
    if (!c.sought)
        return;
    j.key("counterexample").object().key("texts").array();
    // A way without a sentence writes null instead of being skipped, so that entry i of texts, at,
    // ends and trees belongs to the same way.
    for (const auto& s : c.sentences)
        if (s)
            j.value(grammar::exampleText(g, s->text));
        else
            j.null();
    j.close().key("at").array();
    for (const auto& s : c.sentences)
        if (s)
            j.value(s->at);
        else
            j.null();
    j.close().key("ends").array();
    for (const grammar::wayEnd end : c.ends)
        j.value(endName(end));
    j.close().key("together").array();
    for (const std::vector<std::size_t>& group : c.together)
        j.value(std::vector<std::int32_t>(group.begin(), group.end()));
    j.close().member("ambiguous", c.ambiguous).key("trees").array();
    // An empty tree is written as null too, since treeJson reads node 0 unasked.
    for (const auto& s : c.sentences)
        if (s && !s->tree.nodes.empty())
            treeJson(j, g, s->tree);
        else
            j.null();
    // The first close ends the trees array, the last one the counterexample object; the object
    // around it stays open for the caller.
    j.close().member("why", counterWhyText(g, c, ways)).close();
}

}  // namespace exprlab
