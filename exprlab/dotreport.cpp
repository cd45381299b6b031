// dotreport: the graphs of an analysis for Graphviz: the derived syntax
// graph, the lexer and the LR automata.
#include "exprlab/report.h"

#include "exprlab/derive.h"
#include "exprlab/reportwords.h"

#include "pictures/pictures.h"

#include "grammar/notation/writer.h"

namespace exprlab {

namespace {

using reportwords::joined;
using reportwords::symbol;
using reportwords::texts;

}  // namespace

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

// The items of each state, with their lookaheads.
std::string aheadDot(const grammar::analysis& a, std::size_t states,
                     const std::function<std::vector<grammar::itemAhead>(std::size_t)>& itemsOf,
                     const pictures::automatonGo& go, std::string_view heading) {
    const grammar::itemIndex& index = a.items;
    return pictures::automatonDot(
        a.rules, states,
        [&](std::size_t k) {
            return texts(itemsOf(k), [&](const grammar::itemAhead& i) {
                return grammar::itemText(a.rules, index, i.at, i.ahead);
            });
        },
        go, heading);
}

std::string lalrDot(const grammar::analysis& a) {
    return aheadDot(
        a, a.lr0.states.size(),
        [&](std::size_t k) { return grammar::lalrItemsOf(a.lr0.states[k], a.lalrAhead[k]); },
        [&](std::size_t k, symbol x) { return a.lr0.go(k, x); },
        "// The grammar's LALR(1) automaton: the LR(0) states, each item with its lookaheads.\n");
}

std::string lr1Dot(const grammar::analysis& a) {
    const grammar::lookaheads la(a.rules, a.sets);
    return aheadDot(
        a, a.lr1.states.size(),
        [&](std::size_t k) { return grammar::lr1ItemsOf(la, a.lr0, a.lr1, k); },
        [&](std::size_t k, symbol x) { return a.lr1.go(k, x); },
        "// The grammar's canonical LR(1) automaton, each item with its lookaheads.\n");
}

}  // namespace exprlab
