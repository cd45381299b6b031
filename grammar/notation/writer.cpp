/*
 * Turns productions, items, actions and whole grammars into text. Production and rule texts share
 * one helper for their right sides, while both forms of itemText end in dottedText, which places
 * the dot. Production numbers index the grammar directly, so they must be in range.
 */
#include "grammar/notation/writer.h"

namespace grammar {

namespace {

// An empty right side gives an empty string, which each caller replaces with its own word for it.
std::string symbols(const grammar& g, const seq<symbol>& rhs, bool quoted) {
    std::string out;
    for (const symbol s : rhs) {
        out += out.empty() ? "" : " ";
        out += quoted && g.isTerminal(s) ? g.notationOf(s) : g.nameOf(s);
    }
    return out;
}

}  // namespace

std::string productionText(const grammar& g, std::size_t p) {
    const production& by = g.productions[p];
    const std::string rhs = symbols(g, by.rhs, false);
    return std::string(g.nameOf(by.lhs)) + " -> " + (rhs.empty() ? "empty" : rhs);
}

std::string notationText(const grammar& g, std::size_t p) {
    const production& by = g.productions[p];
    const std::string rhs = symbols(g, by.rhs, true);
    return std::string(g.nameOf(by.lhs)) + " -> " + (rhs.empty() ? "empty" : rhs);
}

std::string itemText(const grammar& g, const itemIndex& at, item i, termSet ahead) {
    std::string out = itemText(g, at, i) + "  {";
    // Terminals come out in the order of their numbers; an empty set leaves "{ }".
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (holds(ahead, t))
            out += " " + std::string(g.shortNameOf(t));
    return out + " }";
}

std::string termText(const grammar& g, symbol t) {
    return t == lexer::termEnd ? "the end of the text" : std::string(g.notationOf(t));
}

const char* actionKindName(actionKind k) {
    switch (k) {
    case actionKind::shift:
        return "shift";
    case actionKind::reduce:
        return "reduce";
    case actionKind::accept:
        return "accept";
    default:
        return "error";
    }
}

std::string actionText(const action& a) {
    const bool targeted = a.kind == actionKind::shift || a.kind == actionKind::reduce;
    return actionKindName(a.kind) + (targeted ? " " + std::to_string(a.target) : std::string());
}

std::string itemText(const grammar& g, const itemIndex& at, item i) {
    return dottedText(g, at.productionOf(i), static_cast<std::size_t>(at.dotOf(i)));
}

std::string dottedText(const grammar& g, std::size_t production, std::size_t dot) {
    // The parameter hides the type's name, and the class grammar hides the namespace's, hence the
    // leading colons.
    const ::grammar::production& p = g.productions[production];
    std::string text(g.nameOf(p.lhs));
    text.reserve(text.size() + 3 + 2 + 8 * p.rhs.size());
    text += " ->";
    // One pass more than there are symbols, so that a dot after the last is written: with two
    // symbols, dot 2 appears at k = 2. An empty right side with dot 0 gives "Y -> .".
    for (std::size_t k = 0; k <= p.rhs.size(); ++k) {
        if (k == dot)
            text += " .";
        if (k < p.rhs.size())
            text.append(" ").append(g.shortNameOf(p.rhs[k]));
    }
    return text;
}

std::vector<std::string> ruleLines(const grammar& g, std::string_view arrow,
                                   std::string_view empty) {
    std::vector<std::string> lines;
    for (symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        std::string line = std::string(g.nameOf(n)) + " " + std::string(arrow);
        // A blank parts the first alternative from the arrow; after it, each is led by a bar.
        const char* between = " ";
        for (const std::size_t p : g.alternativesOf(n)) {
            const std::string rhs = symbols(g, g.productions[p].rhs, true);
            line += between + (rhs.empty() ? std::string(empty) : rhs);
            between = " | ";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace grammar
