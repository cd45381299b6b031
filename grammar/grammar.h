// A grammar over the lexer's terminals, as data: its nonterminals with
// their names and its productions, augmented with S' -> start as
// production 0. Symbols are numbers: the lexer's terminal codes 0 to 8
// first (0 the end of the text, which no production names), then the
// nonterminals, the augmented start first. Everything here works in
// constant expressions as well as at run time.
#pragma once

#include "grammar/seq.h"

#include "lexer/terminal.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string_view>

namespace grammar {

using symbol = std::int32_t;
inline constexpr symbol terminalCnt = lexer::terminalCnt;
inline constexpr symbol noSymbol = -1;

constexpr bool isTerminal(symbol s) {
    return s >= 0 && s < terminalCnt;
}

// A set of terminals, a bit each.
using termSet = std::uint64_t;
inline constexpr symbol maxTerminals = 64;
static_assert(terminalCnt <= maxTerminals, "a set of terminals is one word");

constexpr termSet only(symbol t) {
    return termSet{1} << static_cast<std::uint64_t>(t);
}
constexpr bool holds(termSet s, symbol t) {
    return t >= 0 && t < maxTerminals && (s & only(t)) != 0;
}
// The set of the terminals a list holds; negative entries, the unused
// slots of the programs' fixed rows, are left out.
template <class list> constexpr termSet setOf(const list& terms) {
    return std::accumulate(std::begin(terms), std::end(terms), termSet{0},
                           [](termSet s, std::int32_t t) { return t < 0 ? s : s | only(t); });
}

// How the notation writes a terminal (identifier, "+"), and how a
// production, a set or a picture names it (identifier or ident, +).
constexpr std::string_view terminalWord(symbol t) {
    constexpr std::string_view quoted[] = {"",      "identifier", "number", "\"(\"", "\")\"",
                                           "\"*\"", "\"+\"",      "\"-\"",  "\"/\""};
    return quoted[t];
}
constexpr std::string_view terminalLongName(symbol t) {
    return lexer::terminals[static_cast<std::size_t>(t)].name;
}
constexpr std::string_view terminalShortName(symbol t) {
    return lexer::terminals[static_cast<std::size_t>(t)].shortName;
}

struct production {
    symbol lhs = noSymbol;
    seq<symbol> rhs;
    std::int32_t line = 0;  // where the notation wrote it; 0 for the augmented start
};

// Where a nonterminal's name stands in the grammar's name characters, and
// where the notation defines it.
struct nameSpan {
    std::size_t from = 0;
    std::size_t length = 0;
    std::int32_t line = 0;
};

class grammar {
  public:
    seq<char> nameChars;          // every nonterminal's name, one after another
    seq<nameSpan> names;          // one per nonterminal, the augmented start first
    seq<production> productions;  // production 0 is the augmented start's

    constexpr symbol nonterminalCnt() const { return static_cast<symbol>(names.size()); }
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
    constexpr symbol terminalCount() const { return terminalCnt; }
    constexpr symbol symbolCnt() const { return terminalCount() + nonterminalCnt(); }
    constexpr bool isTerminal(symbol s) const { return s >= 0 && s < terminalCount(); }
    // Asked of the grammar, as where its nonterminals begin, though every
    // grammar's is the same.
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
    constexpr symbol augmented() const { return terminalCnt; }
    constexpr symbol start() const { return productions[0].rhs[0]; }
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
    constexpr std::size_t nonterminalIndex(symbol n) const {
        return static_cast<std::size_t>(n - terminalCnt);
    }

    // A nonterminal's name; a terminal's as a production names it.
    constexpr std::string_view nameOf(symbol s) const {
        if (isTerminal(s))
            return s == lexer::termIdent ? "identifier" : terminalShortName(s);
        const nameSpan& n = names[nonterminalIndex(s)];
        return {nameChars.begin() + n.from, n.length};
    }
    // The same, but ident for an identifier, as sets and pictures name it.
    constexpr std::string_view shortNameOf(symbol s) const {
        return isTerminal(s) ? terminalShortName(s) : nameOf(s);
    }
    // The nonterminal of that name, or noSymbol.
    constexpr symbol named(std::string_view name) const {
        for (symbol n = terminalCnt; n < symbolCnt(); ++n)
            if (nameOf(n) == name)
                return n;
        return noSymbol;
    }
    constexpr symbol addNonterminal(std::string_view name, std::int32_t line) {
        names.push_back({nameChars.size(), name.size(), line});
        append(name);
        return symbolCnt() - 1;
    }
    // Adds characters to the names'.
    constexpr void append(std::string_view characters) {
        nameChars.reserve(nameChars.size() + characters.size());
        std::for_each(characters.begin(), characters.end(),
                      [&](char c) { nameChars.push_back(c); });
    }
    // The productions of a nonterminal, in the order written.
    constexpr seq<std::size_t> alternativesOf(symbol n) const {
        seq<std::size_t> out;
        for (std::size_t p = 0; p < productions.size(); ++p)
            if (productions[p].lhs == n)
                out.push_back(p);
        return out;
    }
};

}  // namespace grammar
