// A grammar as data: its terminals, its nonterminals with their names and
// its productions, augmented with S' -> start as production 0. Symbols are
// numbers: the terminals first, then the nonterminals, the augmented start
// first. A grammar's terminals are those it uses: the end of the text
// (0, which no production names), identifier and number where it uses
// them, then its quoted words, the lexer's six "(" ")" "*" "+" "-" "/" first
// in that order, the others as they first come; so that the built-in
// grammar's terminals are the lexer's terminal codes 0 to 8. Everything
// here works in constant expressions as well as at run time.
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
inline constexpr symbol noSymbol = -1;

// A set of terminals, a bit each: a grammar has at most this many.
using termSet = std::uint64_t;
inline constexpr symbol maxTerminals = 64;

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

enum class terminalKind : std::uint8_t { end, identifier, number, word };

// A terminal: what kind, and for a word where its text stands in the
// grammar's word characters.
struct terminal {
    terminalKind kind = terminalKind::end;
    std::size_t from = 0;
    std::size_t length = 0;
};

// A terminal's precedence, as a declaration line gives it: its level (0
// undeclared; a later line binds tighter) and how it groups.
enum class associativity : std::uint8_t { none, left, right, nonassoc };
struct precedence {
    std::int32_t level = 0;
    associativity assoc = associativity::none;
};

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

namespace detail {

// A word's text that is the name of another terminal keeps its quotes.
constexpr bool namesAnother(std::string_view text) {
    return text == "end" || text == "ident" || text == "identifier" || text == "number";
}

}  // namespace detail

class grammar {
  public:
    seq<char> wordChars;          // every word's text, one after another
    seq<terminal> terminals;      // in code order, the end first
    seq<char> nameChars;          // every nonterminal's name, one after another
    seq<nameSpan> names;          // one per nonterminal, the augmented start first
    seq<production> productions;  // production 0 is the augmented start's
    seq<precedence> declared;     // per terminal

    constexpr symbol terminalCount() const { return static_cast<symbol>(terminals.size()); }
    constexpr symbol nonterminalCnt() const { return static_cast<symbol>(names.size()); }
    constexpr symbol symbolCnt() const { return terminalCount() + nonterminalCnt(); }
    constexpr bool isTerminal(symbol s) const { return s >= 0 && s < terminalCount(); }
    constexpr symbol augmented() const { return terminalCount(); }
    constexpr symbol start() const { return productions[0].rhs[0]; }
    constexpr std::size_t nonterminalIndex(symbol n) const {
        return static_cast<std::size_t>(n - terminalCount());
    }

    constexpr terminalKind kindOf(symbol t) const {
        return terminals[static_cast<std::size_t>(t)].kind;
    }
    // A word's text; empty for the end, identifier and number.
    constexpr std::string_view wordOf(symbol t) const {
        const terminal& w = terminals[static_cast<std::size_t>(t)];
        return {wordChars.begin() + w.from, w.length};
    }
    // The terminal of a kind, or of a word's text; noSymbol where the
    // grammar has none.
    constexpr symbol terminalOf(terminalKind kind, std::string_view word = {}) const {
        for (symbol t = 0; t < terminalCount(); ++t)
            if (kindOf(t) == kind && (kind != terminalKind::word || wordOf(t) == word))
                return t;
        return noSymbol;
    }

    // A nonterminal's name; a terminal's as a production names it
    // (identifier, a word's text).
    constexpr std::string_view nameOf(symbol s) const {
        if (isTerminal(s))
            return kindOf(s) == terminalKind::identifier ? "identifier" : shortNameOf(s);
        const nameSpan& n = names[nonterminalIndex(s)];
        return {nameChars.begin() + n.from, n.length};
    }
    // The same, but ident for an identifier, as sets and pictures name
    // it; a word whose text is another terminal's name keeps its quotes.
    constexpr std::string_view shortNameOf(symbol s) const {
        if (!isTerminal(s))
            return nameOf(s);
        switch (kindOf(s)) {
        case terminalKind::end:
            return "end";
        case terminalKind::identifier:
            return "ident";
        case terminalKind::number:
            return "number";
        default:
            break;
        }
        const terminal& w = terminals[static_cast<std::size_t>(s)];
        return detail::namesAnother(wordOf(s))
                   ? std::string_view{wordChars.begin() + w.from - 1, w.length + 2}
                   : wordOf(s);
    }
    // How the notation writes a terminal: identifier, number, "if".
    constexpr std::string_view notationOf(symbol t) const {
        if (kindOf(t) != terminalKind::word)
            return nameOf(t);
        const terminal& w = terminals[static_cast<std::size_t>(t)];
        return {wordChars.begin() + w.from - 1, w.length + 2};
    }
    // How a sentence names a terminal: end of text, identifier, number, or
    // the word.
    constexpr std::string_view longNameOf(symbol t) const {
        return kindOf(t) == terminalKind::end ? "end of text" : nameOf(t);
    }

    // A terminal's declared precedence; a production's is that of its last
    // terminal.
    constexpr precedence precedenceOf(symbol t) const {
        return static_cast<std::size_t>(t) < declared.size() ? declared[static_cast<std::size_t>(t)]
                                                             : precedence{};
    }
    constexpr precedence productionPrecedence(std::size_t p) const {
        const seq<symbol>& rhs = productions[p].rhs;
        for (std::size_t i = rhs.size(); i > 0; --i)
            if (isTerminal(rhs[i - 1]))
                return precedenceOf(rhs[i - 1]);
        return {};
    }

    // The nonterminal of that name, or noSymbol.
    constexpr symbol named(std::string_view name) const {
        for (symbol n = augmented(); n < symbolCnt(); ++n)
            if (nameOf(n) == name)
                return n;
        return noSymbol;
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
