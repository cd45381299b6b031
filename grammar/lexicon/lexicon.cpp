/*
 * Turns a grammar's words, with its identifier and number terminals, into the state graph the
 * lexer runs on, and reads texts with it. Building is one chain: the terminals become patterns,
 * the patterns an automaton over sets of places, which is shrunk to blocks, renumbered and written
 * out as arcs. Words that an identifier or number run already reads stay out of the graph; a
 * lookup filled beside it gives them their own terminals once the lexer has read them.
 */
#include "grammar/lexicon/lexicon.h"

#include "lexer/facodes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace grammar {

namespace {

constexpr int characters = 128;  // no word holds a byte from 0x80 up

bool isLower(int c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The final code of a word's lexeme, by what it is made of.
std::int32_t wordCode(std::string_view word) {
    // Brackets must make up the whole word: () is a parenthesis but (+ an operator. Capitals,
    // digits and underscores count with the letters, so x_1 is a keyword.
    const auto bracket = [](char c) {
        return std::string_view("()[]{}").find(c) != std::string_view::npos;
    };
    const auto alnum = [](char c) {
        return isLower(c) || isDigit(c) || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (std::all_of(word.begin(), word.end(), bracket))
        return lexer::faParen;
    return std::all_of(word.begin(), word.end(), alnum) ? lexer::faKeyword : lexer::faOperator;
}

// The patterns the lexemes follow, and where a reading stands in them: a
// set of places, each a run of identifier letters, of digits or of blanks,
// or so many characters of a word; the start is the empty set.
struct patterns {
    bool identifier = false;
    bool number = false;
    std::vector<std::string> words;  // those not read as an identifier or a number

    // A run stays in its one place however long it grows. Word places start at 3, so a place above
    // inBlanks is a character of a word.
    static constexpr int inIdentifier = 0;
    static constexpr int inNumber = 1;
    static constexpr int inBlanks = 2;
    std::vector<int> firstPlace;  // per word: the place of its first character read

    // Needs a place above inBlanks and firstPlace ascending. With + and += as the words, they
    // start at 3 and 4, and place 5, the = of +=, gives word 1.
    int wordAt(int place) const {
        return static_cast<int>(std::upper_bound(firstPlace.begin(), firstPlace.end(), place) -
                                firstPlace.begin()) -
               1;
    }

    // Where the places go on a character.
    std::vector<int> after(const std::vector<int>& places, int c) const {
        std::vector<int> next;
        // An empty set going in means the start, but one coming out means the lexeme cannot go on,
        // so a caller must not pass that one back in.
        const bool start = places.empty();
        if ((start || std::count(places.begin(), places.end(), inIdentifier) > 0) && identifier &&
            isLower(c))
            next.push_back(inIdentifier);
        if ((start || std::count(places.begin(), places.end(), inNumber) > 0) && number &&
            isDigit(c))
            next.push_back(inNumber);
        if ((start || std::count(places.begin(), places.end(), inBlanks) > 0) && isBlank(c))
            next.push_back(inBlanks);
        if (start) {
            for (std::size_t w = 0; w < words.size(); ++w)
                if (words[w][0] == c)
                    next.push_back(firstPlace[w]);
        } else {
            for (const int p : places) {
                if (p <= inBlanks)
                    continue;
                const int w = wordAt(p);
                // The characters read so far, which is also the index of the next one: at place 4
                // of += it is 1, so = leads to place 5, where nothing is left to read.
                const std::size_t read =
                    static_cast<std::size_t>(p - firstPlace[static_cast<std::size_t>(w)]) + 1;
                if (read < words[static_cast<std::size_t>(w)].size() &&
                    words[static_cast<std::size_t>(w)][read] == c)
                    next.push_back(p + 1);
            }
        }
        // The sets serve as map keys, so equal sets must list their places in one order.
        std::sort(next.begin(), next.end());
        return next;
    }

    // The final code of a lexeme that ends here; 0 where none does. A word
    // read whole wins over the runs.
    std::int32_t finalCode(const std::vector<int>& places) const {
        for (const int p : places)
            if (p > inBlanks) {
                // A word is whole when as many characters are read as it has. With + and +=,
                // reading + gives places 3 and 4, and 3 completes + although += could still go on.
                const int w = wordAt(p);
                const std::string& word = words[static_cast<std::size_t>(w)];
                if (p - firstPlace[static_cast<std::size_t>(w)] + 1 ==
                    static_cast<int>(word.size()))
                    return wordCode(word);
            }
        // Reached only when no word is whole, so a half-read word that is also a run ends as the
        // run; the start's empty set gives 0.
        const auto has = [&](int run) { return std::count(places.begin(), places.end(), run) > 0; };
        return has(inIdentifier) ? lexer::faIdent
               : has(inNumber)   ? lexer::faNumber
               : has(inBlanks)   ? lexer::faBlanks
                                 : 0;
    }
};

// A word of lower-case letters alone is left out if the grammar has an identifier, one of digits
// alone if it has a number: the run reads it, and lexicon::terminalOf finds its terminal
// afterwards.
patterns patternsOf(const grammar& g) {
    patterns p;
    p.identifier = g.terminalOf(terminalKind::identifier) != noSymbol;
    p.number = g.terminalOf(terminalKind::number) != noSymbol;
    int next = patterns::inBlanks + 1;
    for (symbol t = 0; t < g.terminalCount(); ++t) {
        if (g.kindOf(t) != terminalKind::word)
            continue;
        const std::string_view w = g.wordOf(t);
        if ((p.identifier && std::all_of(w.begin(), w.end(), [](char c) { return isLower(c); })) ||
            (p.number && std::all_of(w.begin(), w.end(), [](char c) { return isDigit(c); })))
            continue;
        p.words.emplace_back(w);
        p.firstPlace.push_back(next);
        next += static_cast<int>(w.size());
    }
    return p;
}

// The automaton of the patterns: a state for each set of places a reading
// can stand in, the start first; the final code of each, and where each
// goes on each character (-1 nowhere).
struct automaton {
    std::vector<std::int32_t> finals;
    std::vector<std::array<int, characters>> next;
};

// A set's index in states is its number in found, and finals and next follow the same order. The
// list grows while it is walked, hence the index, and ends because the places make only finitely
// many sets.
automaton automatonOf(const patterns& p) {
    automaton a;
    std::map<std::vector<int>, int> found;
    std::vector<std::vector<int>> states{{}};
    found[{}] = 0;
    for (std::size_t k = 0; k < states.size(); ++k) {
        a.finals.push_back(p.finalCode(states[k]));
        std::array<int, characters> row{};
        row.fill(-1);
        for (int c = 0; c < characters; ++c) {
            std::vector<int> to = p.after(states[k], c);
            if (to.empty())
                continue;
            // The size before the push is the index a new set will get; for a set already known,
            // emplace keeps the old number.
            const auto [at, added] = found.emplace(to, static_cast<int>(states.size()));
            if (added)
                states.push_back(std::move(to));
            row[static_cast<std::size_t>(c)] = at->second;
        }
        a.next.push_back(row);
    }
    return a;
}

// The smallest automaton that does the same: states with the same final
// code that go to the same blocks on every character are one, until no
// block splits.
std::vector<int> blocksOf(const automaton& a) {
    std::vector<int> block(a.finals.size());
    std::map<std::int32_t, int> byCode;
    for (std::size_t s = 0; s < a.finals.size(); ++s)
        block[s] = byCode.emplace(a.finals[s], static_cast<int>(byCode.size())).first->second;
    // A signature begins with the state's own block, so a round can split blocks but never join
    // them, and an unchanged count means an unchanged partition.
    for (std::size_t count = byCode.size();;) {
        std::map<std::vector<int>, int> bySignature;
        std::vector<int> refined(block.size());
        for (std::size_t s = 0; s < block.size(); ++s) {
            // The states after + and after += are both operators and share a block at first; only
            // the former goes on at =, so their signatures differ and the block splits.
            std::vector<int> signature{block[s]};
            std::transform(
                a.next[s].begin(), a.next[s].end(), std::back_inserter(signature),
                [&](int to) { return to < 0 ? -1 : block[static_cast<std::size_t>(to)]; });
            refined[s] =
                bySignature.emplace(signature, static_cast<int>(bySignature.size())).first->second;
        }
        block = std::move(refined);
        if (bySignature.size() == count)
            return block;
        count = bySignature.size();
    }
}

// The blocks numbered as the graph numbers its states: the start's 0, then
// breadth first, those of one depth by their final codes (number,
// identifier, parenthesis, operator, blanks, keyword, then none), then in
// the order first reached.
std::vector<int> numbered(const automaton& a, const std::vector<int>& block) {
    const int blocks = *std::max_element(block.begin(), block.end()) + 1;
    std::vector<int> depth(static_cast<std::size_t>(blocks), -1);
    std::vector<int> reached(static_cast<std::size_t>(blocks), -1);
    std::vector<std::int32_t> code(static_cast<std::size_t>(blocks), 0);
    std::vector<std::size_t> todo{0};
    depth[static_cast<std::size_t>(block[0])] = 0;
    reached[static_cast<std::size_t>(block[0])] = 0;
    int order = 1;
    // One state stands for its whole block, as the others go to the same blocks. A depth of -1
    // marks a block not yet met.
    for (std::size_t i = 0; i < todo.size(); ++i) {
        const std::size_t s = todo[i];
        code[static_cast<std::size_t>(block[s])] = a.finals[s];
        for (const int to : a.next[s]) {
            if (to < 0)
                continue;
            const auto b = static_cast<std::size_t>(block[static_cast<std::size_t>(to)]);
            if (depth[b] >= 0)
                continue;
            depth[b] = depth[static_cast<std::size_t>(block[s])] + 1;
            reached[b] = order++;
            todo.push_back(static_cast<std::size_t>(to));
        }
    }
    // Number (-2) first, keyword (-7) last of the codes, none after them.
    const auto key = [&](int b) {
        // Code -2 sorts as 0, -7 as 5, and no code as 6. The order of reaching differs for every
        // block, so no two tie.
        const auto at = static_cast<std::size_t>(b);
        return std::tuple(depth[at], code[at] == 0 ? 6 : -code[at] - 2, reached[at]);
    };
    std::vector<int> byKey(static_cast<std::size_t>(blocks));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int x, int y) { return key(x) < key(y); });
    std::vector<int> number(static_cast<std::size_t>(blocks));
    // Inverts the sorted list: blocks 0, 2, 3, 1 in that order give block 2 the number 1 and block
    // 1 the number 3.
    for (std::size_t n = 0; n < byKey.size(); ++n)
        number[static_cast<std::size_t>(byKey[n])] = static_cast<int>(n);
    return number;
}

lexer::lexerGraph graphOf(const automaton& a) {
    const std::vector<int> block = blocksOf(a);
    const std::vector<int> number = numbered(a, block);
    const int states = *std::max_element(number.begin(), number.end()) + 1;
    lexer::lexerGraph g{states, {}};
    std::vector<bool> done(static_cast<std::size_t>(states), false);
    std::vector<std::vector<lexer::arcSpec>> arcs(static_cast<std::size_t>(states));
    // The first state met of each block writes the block's arcs; the others would only repeat
    // them.
    for (std::size_t s = 0; s < a.finals.size(); ++s) {
        const int state = number[static_cast<std::size_t>(block[s])];
        if (done[static_cast<std::size_t>(state)])
            continue;
        done[static_cast<std::size_t>(state)] = true;
        std::map<int, std::string> classes;
        for (int c = 0; c < characters; ++c)
            if (const int to = a.next[s][static_cast<std::size_t>(c)]; to >= 0)
                classes[number[static_cast<std::size_t>(block[static_cast<std::size_t>(to)])]] +=
                    static_cast<char>(c);
        std::vector<lexer::arcSpec>& out = arcs[static_cast<std::size_t>(state)];
        // A final arc carries its negative code in place of a target state, and no characters; it
        // comes before the state's other arcs.
        if (a.finals[s] != 0)
            out.push_back({state, a.finals[s], ""});
        for (auto& [to, chars] : classes)
            out.push_back({state, to, std::move(chars)});
    }
    // States are met in the automaton's order, not by their new numbers, so the arcs are joined
    // only now, to come out sorted by state.
    for (std::vector<lexer::arcSpec>& list : arcs)
        for (lexer::arcSpec& arc : list)
            g.arcs.push_back(std::move(arc));
    return g;
}

}  // namespace

// The lookup takes every word terminal, whether or not the graph has places for it; asIdentifiers
// and asNumbers list those that a run can read.
lexicon::lexicon(const grammar& g)
    : graph(graphOf(automatonOf(patternsOf(g)))),
      identifier(g.terminalOf(terminalKind::identifier)),
      number(g.terminalOf(terminalKind::number)) {
    std::vector<std::string> texts;
    std::vector<std::int32_t> codes;
    for (symbol t = 0; t < g.terminalCount(); ++t)
        if (g.kindOf(t) == terminalKind::word) {
            const std::string_view w = g.wordOf(t);
            texts.emplace_back(w);
            codes.push_back(t);
            if (identifier != noSymbol &&
                std::all_of(w.begin(), w.end(), [](char c) { return isLower(c); }))
                asIdentifiers.emplace_back(w);
            if (number != noSymbol &&
                std::all_of(w.begin(), w.end(), [](char c) { return isDigit(c); }))
                asNumbers.emplace_back(w);
        }
    words = lexer::wordLookup(texts, codes);
}

std::int32_t lexicon::terminalOf(const lexer::lexem& l) const {
    if (l.code == lexer::termEnd)
        return lexer::termEnd;
    // The word wins over the kind of lexeme: where a grammar has both an identifier and the word
    // if, the lexeme if gets the word's terminal.
    const std::int32_t word = words.code(l.lexText, noSymbol);
    if (word != noSymbol)
        return word;
    // This is noSymbol where the grammar has no identifier, and likewise for numbers below; other
    // codes pass unchanged.
    if (l.code == lexer::termIdent)
        return identifier;
    return l.code == lexer::termNumber ? number : l.code;
}

std::string finalCodeName(std::int32_t code) {
    switch (code) {
    case lexer::faNumber:
        return "number";
    case lexer::faIdent:
        return "identifier";
    case lexer::faParen:
        return "parenthesis";
    case lexer::faOperator:
        return "operator";
    case lexer::faBlanks:
        return "blanks";
    case lexer::faKeyword:
        return "keyword";
    default:
        return "";
    }
}

lexedText lexed(const lexicon& l, const std::string& text) {
    lexedText out;
    lexer::overText(text.c_str(), &l.graph, [&](lexer::lexAnalyzer& a) {
        for (;;) {
            const lexer::lexem x = a.getLexem();
            const std::int32_t t = l.terminalOf(x);
            // 0 is the end of the text and stops without a rejection; a negative terminal, such as
            // noSymbol, rejects the text, and the lexemes read before it stay in the result.
            if (t <= 0) {
                out.rejected = t < 0;
                return 0;
            }
            out.terminals.push_back(t);
            out.words.emplace_back(std::string_view(x.lexText));
        }
    });
    return out;
}

}  // namespace grammar
