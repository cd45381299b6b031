// The notation and its reader. One rule a line, Name -> alternatives (or
// →), the alternatives split by |; a line that begins with | continues
// the rule above; empty or ε is the empty alternative; # comments to the
// end of the line. Terminals are identifier, number and quoted words of 1
// to 16 printable characters ("if", "<=", "("); the end of the text is
// implicit. A line %left, %right or %nonassoc followed by terminals
// declares their precedence and associativity, as parser generators take
// them: each line binds tighter than those above it. A line %token
// followed by terminals makes them terminals of the grammar that no rule
// need use, words its lexer knows (after those the rules use).
// A name is a letter or _, then letters, digits, _ or '. Several rules for
// one nonterminal add alternatives in order, and the first rule's left
// side is the start symbol. The reader works in constant expressions, so
// that the programs' tables can come from the built-in grammar's text.
#pragma once

#include "grammar/limits.h"
#include "grammar/notation/grammar.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace grammar {

enum class errorKind : std::uint8_t {
    none,
    emptyWord,         // ""
    wordTooLong,       // a quoted word longer than the lab takes
    wordCharacter,     // a blank or a character no text prints, in a quoted word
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
    tooManyTerminals,
    unknownDirective,  // a % word other than %left, %right, %nonassoc and %token
    notATerminal,      // a name among a declaration's terminals
    declaredTwice,     // a terminal in two declarations
    declaredUnused,    // a declared terminal that no rule uses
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

enum class tokenKind : std::uint8_t {
    end,
    name,
    arrow,
    bar,
    quoted,
    empty,
    bad,
    unclosed,
    directive
};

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
        if (c == '%' && at + 1 < to && isLetter(text[at + 1])) {
            ++at;
            while (at < to && isNameChar(text[at]))
                ++at;
            return {tokenKind::directive, from, at - from};
        }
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

// A printable character other than the blank: what a quoted word is made of.
constexpr bool isWordChar(char c) {
    return c > ' ' && c < '\x7F';
}

// A symbol on a right side, resolved once every rule has been read: a
// nonterminal's name, a quoted word, identifier or number.
enum class pendingKind : std::uint8_t { name, word, identifier, number };
struct pendingSymbol {
    pendingKind kind;
    std::size_t from;  // the name's or the word's bytes, quotes left out
    std::size_t length;
};
// A terminal a declaration names: its precedence and associativity.
struct pendingDeclared {
    pendingSymbol terminal;
    precedence declared;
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
        addNonterminal("", 0);  // the augmented start, named at the end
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
            resolveNames();
        if (out.ok())
            makeTerminals();
        if (out.ok())
            augment();
        return out;
    }

  private:
    std::string_view text;
    readResult out;
    std::int32_t line = 0;
    std::size_t lineStart = 0;
    // While the rules are read the grammar has no terminals yet, and a
    // nonterminal's symbol is its index; the terminals come first once made.
    symbol current = noSymbol;  // the rule a | line continues
    seq<pendingSymbol> pending;
    seq<pendingDeclared> declared;
    seq<pendingSymbol> tokenLines;  // the terminals %token lines name
    std::int32_t levels = 0;        // precedence lines so far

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
    constexpr std::string_view bytes(const pendingSymbol& s) const {
        return text.substr(s.from, s.length);
    }

    constexpr symbol addNonterminal(std::string_view name, std::int32_t at) {
        grammar& g = out.read;
        g.names.push_back({g.nameChars.size(), name.size(), at});
        std::for_each(name.begin(), name.end(), [&](char c) { g.nameChars.push_back(c); });
        return g.nonterminalCnt() - 1;
    }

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
        if (t.kind == tokenKind::directive)
            return readDeclaration(t, tokens);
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
        if (t.kind == tokenKind::directive)
            return fail(errorKind::unknownDirective, t);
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
        current = addNonterminal(name, line);
        return true;
    }

    // %left, %right or %nonassoc, then terminals to the end of the line, at
    // one level above the lines before; or %token, then terminals.
    constexpr void readDeclaration(const token& directive, lineTokens& line) {
        const std::string_view d = word(directive);
        const associativity assoc = d == "%left"    ? associativity::left
                                    : d == "%right" ? associativity::right
                                                    : associativity::nonassoc;
        const bool known = d == "%left" || d == "%right" || d == "%nonassoc";
        if (!known && d != "%token")
            return fail(errorKind::unknownDirective, directive);
        current = noSymbol;
        levels += known ? 1 : 0;
        for (token t = line.next(); t.kind != tokenKind::end; t = line.next()) {
            pendingSymbol s{pendingKind::word, t.from + 1, t.length > 1 ? t.length - 2 : 0};
            if (t.kind == tokenKind::quoted) {
                if (!quotedWord(t))
                    return;
            } else if (t.kind == tokenKind::name && word(t) == "identifier") {
                s = {pendingKind::identifier, t.from, t.length};
            } else if (t.kind == tokenKind::name && word(t) == "number") {
                s = {pendingKind::number, t.from, t.length};
            } else {
                return fail(t.kind == tokenKind::unclosed ? errorKind::unclosedQuote
                                                          : errorKind::notATerminal,
                            t);
            }
            if (!known) {
                tokenLines.push_back(s);
                continue;
            }
            if (std::any_of(declared.begin(), declared.end(), [&](const pendingDeclared& d) {
                    return d.terminal.kind == s.kind && bytes(d.terminal) == bytes(s);
                }))
                return fail(errorKind::declaredTwice, t);
            declared.push_back({s, {levels, assoc}});
        }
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

    // A quoted word: 1 to maxWordBytes printable characters, no blank.
    constexpr bool quotedWord(const token& t) {
        const std::string_view inside = text.substr(t.from + 1, t.length - 2);
        if (inside.empty())
            fail(errorKind::emptyWord, t);
        else if (inside.size() > maxWordBytes)
            fail(errorKind::wordTooLong, t);
        else if (!std::all_of(inside.begin(), inside.end(), isWordChar))
            fail(errorKind::wordCharacter, t);
        return out.ok();
    }

    constexpr bool addSymbol(production& p, const token& t) {
        if (p.rhs.size() == maxAlternativeSymbols) {
            fail(errorKind::tooManySymbols, t);
            return false;
        }
        pendingSymbol s{pendingKind::name, t.from, t.length};
        if (t.kind == tokenKind::quoted) {
            if (!quotedWord(t))
                return false;
            s = {pendingKind::word, t.from + 1, t.length - 2};
        } else if (t.kind == tokenKind::name && word(t) == "identifier") {
            s.kind = pendingKind::identifier;
        } else if (t.kind == tokenKind::name && word(t) == "number") {
            s.kind = pendingKind::number;
        } else if (t.kind == tokenKind::name && word(t) == "end") {
            fail(errorKind::endName, t);
        } else if (t.kind == tokenKind::name && t.length > maxNameBytes) {
            fail(errorKind::nameTooLong, t);
        } else if (t.kind == tokenKind::bad || t.kind == tokenKind::arrow ||
                   t.kind == tokenKind::directive) {
            fail(errorKind::badCharacter, t);
        } else if (t.kind == tokenKind::unclosed) {
            fail(errorKind::unclosedQuote, t);
        }
        if (!out.ok())
            return false;
        p.rhs.push_back(placeholder(pending.size()));
        pending.push_back(s);
        return true;
    }

    // Each name on a right side is a nonterminal some rule defines; the
    // first that none does is the error.
    constexpr void resolveNames() {
        const auto* const undefined =
            std::find_if(pending.begin(), pending.end(), [&](const pendingSymbol& s) {
                return s.kind == pendingKind::name && out.read.named(bytes(s)) == noSymbol;
            });
        if (undefined != pending.end()) {
            locate(undefined->from);
            fail(errorKind::undefinedName, undefined->from, undefined->length);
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

    // Whether a terminal is on a right side, the first place it is.
    constexpr std::size_t firstUse(pendingKind kind, std::string_view w = {}) const {
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (pending[k].kind == kind && (kind != pendingKind::word || bytes(pending[k]) == w))
                return k;
        return pending.size();
    }

    constexpr void addTerminal(terminalKind kind, std::string_view w = {}) {
        grammar& g = out.read;
        g.terminals.push_back({kind, g.wordChars.size() + 1, w.size()});
        if (kind != terminalKind::word)
            return;
        g.wordChars.push_back('"');
        std::for_each(w.begin(), w.end(), [&](char c) { g.wordChars.push_back(c); });
        g.wordChars.push_back('"');
    }

    // The terminals in code order: the end, identifier and number where
    // used, the lexer's words in its order, the others as they first come.
    // Past the limit, the error is at the first place of the terminal that
    // passes it, counting them as they first come.
    constexpr void makeTerminals() {
        seq<std::size_t> firsts;  // the first place of each terminal, in order
        for (std::size_t k = 0; k < pending.size(); ++k)
            if (pending[k].kind != pendingKind::name &&
                firstUse(pending[k].kind, bytes(pending[k])) == k)
                firsts.push_back(k);
        // The %token words no rule uses come after them all; identifier
        // and number keep their place.
        const auto declaredAlone = [&](pendingKind kind) {
            return firstUse(kind) == pending.size() &&
                   std::any_of(tokenLines.begin(), tokenLines.end(),
                               [&](const pendingSymbol& s) { return s.kind == kind; });
        };
        seq<pendingSymbol> more;
        std::for_each(tokenLines.begin(), tokenLines.end(), [&](const pendingSymbol& s) {
            if (firstUse(s.kind, bytes(s)) == pending.size() &&
                std::none_of(more.begin(), more.end(), [&](const pendingSymbol& m) {
                    return m.kind == s.kind && bytes(m) == bytes(s);
                }))
                more.push_back(s);
        });
        if (firsts.size() + more.size() + 1 > static_cast<std::size_t>(maxTerminals)) {
            const std::size_t k = static_cast<std::size_t>(maxTerminals) - 1;
            const pendingSymbol& past =
                k < firsts.size() ? pending[firsts[k]] : more[k - firsts.size()];
            locate(past.from);
            fail(errorKind::tooManyTerminals, past.from - (past.kind == pendingKind::word ? 1 : 0),
                 past.length + (past.kind == pendingKind::word ? 2 : 0));
            return;
        }
        addTerminal(terminalKind::end);
        if (firstUse(pendingKind::identifier) < pending.size() ||
            declaredAlone(pendingKind::identifier))
            addTerminal(terminalKind::identifier);
        if (firstUse(pendingKind::number) < pending.size() || declaredAlone(pendingKind::number))
            addTerminal(terminalKind::number);
        for (std::size_t t = lexer::firstWordCode; t < lexer::terminals.size(); ++t)
            if (firstUse(pendingKind::word, lexer::terminals[t].word) < pending.size())
                addTerminal(terminalKind::word, lexer::terminals[t].word);
        for (const std::size_t k : firsts)
            if (pending[k].kind == pendingKind::word &&
                out.read.terminalOf(terminalKind::word, bytes(pending[k])) == noSymbol)
                addTerminal(terminalKind::word, bytes(pending[k]));
        for (const pendingSymbol& s : more)
            if (s.kind == pendingKind::word)
                addTerminal(terminalKind::word, bytes(s));
        renumber();
        declare();
    }

    // Each declared terminal's precedence, which must be one a rule uses.
    constexpr void declare() {
        grammar& g = out.read;
        g.declared.resize(static_cast<std::size_t>(g.terminalCount()));
        for (const pendingDeclared& d : declared) {
            const terminalKind kind =
                d.terminal.kind == pendingKind::identifier ? terminalKind::identifier
                : d.terminal.kind == pendingKind::number   ? terminalKind::number
                                                           : terminalKind::word;
            const symbol t = g.terminalOf(kind, bytes(d.terminal));
            if (t == noSymbol) {
                const std::size_t quote = kind == terminalKind::word ? 1 : 0;
                locate(d.terminal.from);
                fail(errorKind::declaredUnused, d.terminal.from - quote,
                     d.terminal.length + 2 * quote);
                return;
            }
            g.declared[static_cast<std::size_t>(t)] = d.declared;
        }
    }

    // Every symbol once the terminals are known: a nonterminal after them,
    // a placeholder as what it stands for.
    constexpr void renumber() {
        grammar& g = out.read;
        const symbol shift = g.terminalCount();
        for (production& p : g.productions) {
            p.lhs = p.lhs == noSymbol ? noSymbol : p.lhs + shift;
            for (symbol& s : p.rhs) {
                const pendingSymbol& x = pending[pendingIndex(s)];
                switch (x.kind) {
                case pendingKind::name:
                    s = g.named(bytes(x));
                    break;
                case pendingKind::word:
                    s = g.terminalOf(terminalKind::word, bytes(x));
                    break;
                case pendingKind::identifier:
                    s = g.terminalOf(terminalKind::identifier);
                    break;
                default:
                    s = g.terminalOf(terminalKind::number);
                }
            }
        }
    }

    // S' -> start, S' named after the start symbol with as many primes as
    // keep it apart from every other name.
    constexpr void augment() {
        grammar& g = out.read;
        const symbol start = g.augmented() + 1;
        const std::string_view startName = g.nameOf(start);
        seq<char> name;
        std::for_each(startName.begin(), startName.end(), [&](char c) { name.push_back(c); });
        do
            name.push_back('\'');
        while (g.named({name.begin(), name.size()}) != noSymbol);
        g.names[0] = {g.nameChars.size(), name.size(), 0};
        std::for_each(name.begin(), name.end(), [&](char c) { g.nameChars.push_back(c); });
        g.productions[0] = {g.augmented(), {start}, 0};
    }
};

}  // namespace notation

constexpr readResult read(std::string_view text) {
    return notation::reader(text).run();
}

}  // namespace grammar
