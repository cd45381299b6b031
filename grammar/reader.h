// The notation and its reader. One rule a line, Name -> alternatives (or
// →), the alternatives split by |; a line that begins with | continues
// the rule above; empty or ε is the empty alternative; # comments to the
// end of the line. Terminals are the lexer's: identifier, number and the
// quoted words "(" ")" "*" "+" "-" "/"; the end of the text is implicit.
// A name is a letter or _, then letters, digits, _ or '. Several rules for
// one nonterminal add alternatives in order, and the first rule's left
// side is the start symbol. The reader works in constant expressions, so
// that the programs' tables can come from the built-in grammar's text.
#pragma once

#include "grammar/grammar.h"
#include "grammar/limits.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace grammar {

enum class errorKind : std::uint8_t {
    none,
    unknownTerminal,   // a quoted word the lexer does not have
    undefinedName,     // a nonterminal used and never defined
    noArrow,           // a rule without -> after its name
    noRule,            // nothing but blanks and comments
    terminalName,      // identifier or number where a rule's name stands
    endName,           // end, which is implicit
    emptyName,         // empty where a rule's name stands
    badCharacter,      // a character the notation has no use for
    barWithoutRule,    // a | line with no rule above it
    unclosedQuote,     // a quoted word without its closing quote
    emptyNotAlone,     // empty beside other symbols
    emptyAlternative,  // an alternative with no symbols at all
    ruleWithoutName,   // a line that begins with something other than a name
    textTooLong,
    tooManyNonterminals,
    tooManyProductions,
    tooManySymbols,
    nameTooLong,
};

// What is wrong, and where: the line and column (from 1, in characters) of
// the bytes [from, from + length) of the text it is about.
struct readError {
    errorKind kind = errorKind::none;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::size_t from = 0;
    std::size_t length = 0;
};

struct readResult {
    grammar read;
    readError error;
    constexpr bool ok() const { return error.kind == errorKind::none; }
};

namespace notation {

constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool isNameChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '\'';
}
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

inline constexpr std::string_view arrowSign = "\xE2\x86\x92";  // →
inline constexpr std::string_view epsilonSign = "\xCE\xB5";    // ε

enum class tokenKind : std::uint8_t { end, name, arrow, bar, quoted, empty, bad, unclosed };

struct token {
    tokenKind kind = tokenKind::end;
    std::size_t from = 0;
    std::size_t length = 0;
};

// The tokens of one line; a comment ends it.
class lineTokens {
  public:
    constexpr lineTokens(std::string_view text, std::size_t from, std::size_t to)
        : text(text), at(from), to(to) {}

    constexpr token next() {
        while (at < to && isBlank(text[at]))
            ++at;
        if (at >= to || text[at] == '#')
            return {tokenKind::end, at, 0};
        const std::size_t from = at;
        const char c = text[at];
        if (isLetter(c)) {
            while (at < to && isNameChar(text[at]))
                ++at;
            const std::string_view word = text.substr(from, at - from);
            return {word == "empty" ? tokenKind::empty : tokenKind::name, from, at - from};
        }
        if (text.substr(at, 2) == "->")
            return take(tokenKind::arrow, 2);
        if (text.substr(at, arrowSign.size()) == arrowSign)
            return take(tokenKind::arrow, arrowSign.size());
        if (text.substr(at, epsilonSign.size()) == epsilonSign)
            return take(tokenKind::empty, epsilonSign.size());
        if (c == '|')
            return take(tokenKind::bar, 1);
        if (c == '"')
            return quoted();
        return take(tokenKind::bad, characterBytes(c));
    }

  private:
    std::string_view text;
    std::size_t at;
    std::size_t to;

    constexpr token take(tokenKind kind, std::size_t n) {
        at += n;
        return {kind, at - n, n};
    }
    constexpr token quoted() {
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos || close >= to)
            return take(tokenKind::unclosed, to - at);
        return take(tokenKind::quoted, close + 1 - at);
    }
    // A character of UTF-8 is one lead byte and its continuation bytes.
    constexpr std::size_t characterBytes(char c) const {
        const auto lead = static_cast<unsigned char>(c);
        std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return n < to - at ? n : to - at;
    }
};

// The terminal a quoted word or a class name stands for, or noSymbol.
constexpr symbol terminalOf(std::string_view word) {
    if (word == "identifier")
        return lexer::termIdent;
    if (word == "number")
        return lexer::termNumber;
    for (symbol t = lexer::termOpen; t < terminalCnt; ++t)
        if (word == terminalWord(t))
            return t;
    return noSymbol;
}

// A name on a right side, resolved once every rule has been read.
struct pendingName {
    std::size_t from;
    std::size_t length;
};
// Placeholders on right sides stand below every symbol.
constexpr symbol placeholder(std::size_t k) {
    return -2 - static_cast<symbol>(k);
}
constexpr std::size_t pendingIndex(symbol s) {
    return static_cast<std::size_t>(-2 - s);
}

class reader {
  public:
    constexpr explicit reader(std::string_view text) : text(text) {}

    constexpr readResult run() {
        if (text.size() > maxTextBytes)
            return fail(errorKind::textTooLong, maxTextBytes, 0);
        out.read.addNonterminal("", 0);  // the augmented start, named at the end
        out.read.productions.push_back({});
        for (std::size_t from = 0; from <= text.size() && out.ok();) {
            std::size_t to = text.find('\n', from);
            to = to == std::string_view::npos ? text.size() : to;
            ++line;
            lineStart = from;
            readLine(from, to);
            from = to + 1;
        }
        if (out.ok() && out.read.productions.size() == 1)
            fail(errorKind::noRule, text.size(), 0);
        if (out.ok())
            resolve();
        if (out.ok())
            augment();
        return out;
    }

  private:
    std::string_view text;
    readResult out;
    std::int32_t line = 0;
    std::size_t lineStart = 0;
    symbol current = noSymbol;  // the rule a | line continues
    seq<pendingName> pending;

    constexpr readResult fail(errorKind kind, std::size_t from, std::size_t length) {
        if (out.ok()) {
            std::int32_t column = 1;
            for (std::size_t i = lineStart; i < from && i < text.size(); ++i)
                if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U)
                    ++column;
            out.error = {kind, line, column, from, length};
        }
        return out;
    }
    constexpr void fail(errorKind kind, const token& t) { fail(kind, t.from, t.length); }
    constexpr std::string_view word(const token& t) const { return text.substr(t.from, t.length); }

    constexpr void readLine(std::size_t from, std::size_t to) {
        lineTokens tokens(text, from, to);
        token t = tokens.next();
        if (t.kind == tokenKind::end)
            return;
        if (t.kind == tokenKind::bar) {
            if (current == noSymbol)
                return fail(errorKind::barWithoutRule, t);
            return readAlternatives(tokens);
        }
        if (t.kind != tokenKind::name)
            return failNotAName(t);
        if (!ruleName(t))
            return;
        const token arrow = tokens.next();
        if (arrow.kind != tokenKind::arrow)
            return fail(errorKind::noArrow, arrow.kind == tokenKind::end ? t : arrow);
        readAlternatives(tokens);
    }

    constexpr void failNotAName(const token& t) {
        if (t.kind == tokenKind::empty)
            return fail(errorKind::emptyName, t);
        if (t.kind == tokenKind::bad)
            return fail(errorKind::badCharacter, t);
        if (t.kind == tokenKind::unclosed)
            return fail(errorKind::unclosedQuote, t);
        fail(errorKind::ruleWithoutName, t);
    }

    // The nonterminal a rule defines, added where it is new.
    constexpr bool ruleName(const token& t) {
        const std::string_view name = word(t);
        if (name == "identifier" || name == "number") {
            fail(errorKind::terminalName, t);
            return false;
        }
        if (name == "end") {
            fail(errorKind::endName, t);
            return false;
        }
        if (name.size() > maxNameBytes) {
            fail(errorKind::nameTooLong, t);
            return false;
        }
        current = out.read.named(name);
        if (current != noSymbol)
            return true;
        if (static_cast<std::size_t>(out.read.nonterminalCnt()) > maxNonterminals) {
            fail(errorKind::tooManyNonterminals, t);
            return false;
        }
        current = out.read.addNonterminal(name, line);
        return true;
    }

    // Alternatives to the end of the line, each a production of current.
    constexpr void readAlternatives(lineTokens& tokens) {
        production p{current, {}, line};
        bool empty = false;
        std::size_t altFrom = lineStart;
        for (token t = tokens.next();; t = tokens.next()) {
            if (t.kind == tokenKind::end || t.kind == tokenKind::bar) {
                if (!endAlternative(p, empty, altFrom, t))
                    return;
                if (t.kind == tokenKind::end)
                    return;
                p.rhs.clear();
                empty = false;
                altFrom = t.from + 1;
                continue;
            }
            if (empty || (t.kind == tokenKind::empty && !p.rhs.empty()))
                return fail(errorKind::emptyNotAlone, t);
            if (t.kind == tokenKind::empty) {
                empty = true;
                continue;
            }
            if (!addSymbol(p, t))
                return;
        }
    }

    constexpr bool endAlternative(production& p, bool empty, std::size_t from, const token& t) {
        if (p.rhs.empty() && !empty) {
            fail(errorKind::emptyAlternative, t.kind == tokenKind::end ? from : t.from, 1);
            return false;
        }
        if (out.read.productions.size() > maxProductions) {
            fail(errorKind::tooManyProductions, t.from, 0);
            return false;
        }
        out.read.productions.push_back(p);
        return true;
    }

    constexpr bool addSymbol(production& p, const token& t) {
        if (p.rhs.size() == maxAlternativeSymbols) {
            fail(errorKind::tooManySymbols, t);
            return false;
        }
        if (t.kind == tokenKind::quoted ||
            (t.kind == tokenKind::name && terminalOf(word(t)) != noSymbol)) {
            const symbol terminal = terminalOf(word(t));
            if (terminal == noSymbol)
                fail(errorKind::unknownTerminal, t);
            p.rhs.push_back(terminal);
            return out.ok();
        }
        if (t.kind == tokenKind::name && word(t) == "end")
            fail(errorKind::endName, t);
        else if (t.kind == tokenKind::name && t.length > maxNameBytes)
            fail(errorKind::nameTooLong, t);
        else if (t.kind == tokenKind::bad || t.kind == tokenKind::arrow)
            fail(errorKind::badCharacter, t);
        else if (t.kind == tokenKind::unclosed)
            fail(errorKind::unclosedQuote, t);
        if (!out.ok())
            return false;
        p.rhs.push_back(placeholder(pending.size()));
        pending.push_back({t.from, t.length});
        return true;
    }

    // Each name on a right side is a nonterminal some rule defines; the
    // first that none does is the error.
    constexpr void resolve() {
        for (production& p : out.read.productions)
            for (symbol& s : p.rhs)
                if (s < noSymbol) {
                    const pendingName& n = pending[pendingIndex(s)];
                    s = out.read.named(text.substr(n.from, n.length));
                }
        for (const pendingName& n : pending)
            if (out.read.named(text.substr(n.from, n.length)) == noSymbol) {
                locate(n.from);
                fail(errorKind::undefinedName, n.from, n.length);
                return;
            }
    }

    // The line of a byte of the text, for an error found after reading.
    constexpr void locate(std::size_t byte) {
        line = 1;
        lineStart = 0;
        for (std::size_t i = 0; i < byte; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
    }

    // S' -> start, S' named after the start symbol with as many primes as
    // keep it apart from every other name.
    constexpr void augment() {
        grammar& g = out.read;
        const symbol start = terminalCnt + 1;
        const std::string_view startName = g.nameOf(start);
        seq<char> name;
        std::for_each(startName.begin(), startName.end(), [&](char c) { name.push_back(c); });
        do
            name.push_back('\'');
        while (g.named({name.begin(), name.size()}) != noSymbol);
        g.names[0] = {g.nameChars.size(), name.size(), 0};
        g.append({name.begin(), name.size()});
        g.productions[0] = {g.augmented(), {start}, 0};
    }
};

}  // namespace notation

constexpr readResult read(std::string_view text) {
    return notation::reader(text).run();
}

}  // namespace grammar
