#include "grammar/explain/examples.h"

#include "grammar/explain/stackpool.h"
#include "grammar/limits.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <unordered_set>
#include <utility>

namespace grammar {

namespace {

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

}  // namespace

// Dijkstra over the automaton's arcs, an arc weighing the lexemes of its
// symbol's shortest text.
paths pathsOf(const grammar& g, const properties& p, std::size_t stateCnt,
              const std::function<std::int32_t(std::size_t, symbol)>& go) {
    paths ways{std::vector<std::int32_t>(stateCnt, -1), std::vector<symbol>(stateCnt, noSymbol),
               std::vector<std::int32_t>(stateCnt, -1)};
    using queued = std::pair<std::int32_t, std::size_t>;
    std::priority_queue<queued, std::vector<queued>, std::greater<>> todo;
    if (stateCnt == 0)
        return ways;
    ways.length[0] = 0;
    todo.emplace(0, 0);
    while (!todo.empty()) {
        const auto [length, k] = todo.top();
        todo.pop();
        if (length != ways.length[k])
            continue;
        for (symbol x = 0; x < g.symbolCnt(); ++x) {
            const std::int32_t to = go(k, x);
            const std::int32_t weight = p.shortest[at(x)];
            if (to < 0 || weight < 0)
                continue;
            const auto t = static_cast<std::size_t>(to);
            if (ways.length[t] < 0 || lexemesPlus(length, weight) < ways.length[t]) {
                ways.length[t] = lexemesPlus(length, weight);
                ways.from[t] = static_cast<std::int32_t>(k);
                ways.on[t] = x;
                todo.emplace(ways.length[t], t);
            }
        }
    }
    return ways;
}

std::vector<symbol> pathSymbols(const paths& ways, std::size_t state) {
    std::vector<symbol> symbols;
    for (std::size_t k = state; ways.from[k] >= 0; k = static_cast<std::size_t>(ways.from[k]))
        symbols.push_back(ways.on[k]);
    std::reverse(symbols.begin(), symbols.end());
    return symbols;
}

std::optional<terminals> pathText(const properties& p, const paths& ways, std::size_t state) {
    if (ways.length[state] < 0 || ways.length[state] > maxExampleLexemes)
        return std::nullopt;
    terminals text;
    for (const symbol s : pathSymbols(ways, state)) {
        const terminals* part = shortestText(p, s);
        if (part == nullptr)
            return std::nullopt;
        text.insert(text.end(), part->begin(), part->end());
    }
    return text;
}

namespace {

// One parse of a table over the shortest texts of some symbols, each
// derivation's moves in turn: a shift a terminal, a reduction where a
// production of it completes.
class spelling {
  public:
    spelling(const grammar& g, const properties& p, const parseTable& table, terminals text)
        : g(g), p(p), table(table), text(std::move(text)) {}

    bool reads(symbol s) {
        if (g.isTerminal(s))
            return shift(s);
        if (p.shortestBy[at(s)] < 0)
            return false;
        const auto by = static_cast<std::size_t>(p.shortestBy[at(s)]);
        const seq<symbol>& rhs = g.productions[by].rhs;
        return std::all_of(rhs.begin(), rhs.end(), [&](symbol x) { return reads(x); }) &&
               reduce(by);
    }
    bool standsIn(std::size_t state) const { return at(stack.back()) == state; }

  private:
    const grammar& g;
    const properties& p;
    const parseTable& table;
    terminals text;
    std::size_t pos = 0;
    std::vector<std::int32_t> stack{0};

    symbol lookahead() const { return pos < text.size() ? text[pos] : lexer::termEnd; }
    const seq<action>& cell() const { return table.at(at(stack.back()), lookahead()); }
    bool shift(symbol x) {
        const seq<action>& actions = cell();
        const action* a = std::find_if(actions.begin(), actions.end(),
                                       [](const action& b) { return b.kind == actionKind::shift; });
        if (a == actions.end() || lookahead() != x)
            return false;
        stack.push_back(a->target);
        ++pos;
        return true;
    }
    bool reduce(std::size_t by) {
        if (!cell().contains({actionKind::reduce, static_cast<std::int32_t>(by)}))
            return false;
        return reduceOn(g, table, stack, by).to >= 0;
    }
};

}  // namespace

bool spellsIntoCell(const grammar& g, const properties& p, const parseTable& table,
                    const std::vector<symbol>& symbols, symbol t, std::size_t state) {
    terminals text;
    for (const symbol s : symbols) {
        const terminals* part = shortestText(p, s);
        if (part == nullptr)
            return false;
        text.insert(text.end(), part->begin(), part->end());
    }
    if (t != lexer::termEnd)
        text.push_back(t);
    spelling parse(g, p, table, std::move(text));
    return std::all_of(symbols.begin(), symbols.end(), [&](symbol s) { return parse.reads(s); }) &&
           parse.standsIn(state);
}

reach cellReached(const grammar& g, const parseTable& table, const terminals& text,
                  std::size_t state, std::size_t at) {
    using config = std::pair<std::vector<std::int32_t>, std::size_t>;  // stack, position
    std::set<config> seen;
    std::vector<config> todo{{{0}, 0}};
    bool cut = false;  // a stack given up for its depth: what lay beyond is not known
    for (std::size_t budget = exampleSearchBudget; !todo.empty() && budget > 0; --budget) {
        config c = std::move(todo.back());
        todo.pop_back();
        if (c.first.size() > deepestExampleStack + text.size()) {
            cut = true;
            continue;
        }
        if (!seen.insert(c).second)
            continue;
        const auto [stack, pos] = c;
        const auto top = static_cast<std::size_t>(stack.back());
        if (pos == at && top == state)
            return reach::yes;
        const symbol lookahead = pos < text.size() ? text[pos] : lexer::termEnd;
        for (const action& a : table.at(top, lookahead)) {
            if (a.kind == actionKind::shift && pos < text.size()) {
                std::vector<std::int32_t> shifted = stack;
                shifted.push_back(a.target);
                todo.emplace_back(std::move(shifted), pos + 1);
            } else if (a.kind == actionKind::reduce) {
                std::vector<std::int32_t> reduced = stack;
                if (reduceOn(g, table, reduced, static_cast<std::size_t>(a.target)).to >= 0)
                    todo.emplace_back(std::move(reduced), pos);
            }
        }
    }
    return todo.empty() && !cut ? reach::no : reach::unknown;
}

bool reachesCell(const grammar& g, const parseTable& table, const terminals& text,
                 std::size_t state, std::size_t at) {
    return cellReached(g, table, text, state, at) == reach::yes;
}

namespace {

// The descent as a stack of the symbols it has still to match, the top
// last, and the terminal it has committed to read next (noSymbol: none
// yet); searched fewest lexemes first, and among those, the shortest stack
// first, so that a left-recursive alternative, which only grows the stack,
// cannot keep the search from the others. Stacks and the texts read are
// chains that share their older parts, each part made once, so that a
// state costs a few numbers however deep it stands.
struct descentState {
    std::int32_t stack;  // a chain of symbols, 0 the empty stack
    symbol committed;
    std::int32_t read;  // a chain of terminals, 0 none read
};

class descentSearch {
  public:
    descentSearch(const grammar& g, const std::vector<termSet>& selections)
        : g(g), selections(selections), alternatives(static_cast<std::size_t>(g.nonterminalCnt())) {
        for (std::size_t p = 0; p < g.productions.size(); ++p)
            alternatives[g.nonterminalIndex(g.productions[p].lhs)].push_back(p);
    }

    std::optional<terminals> run(symbol nonterminal, symbol t, bool firstOnly) {
        std::unordered_set<std::uint64_t> seen;
        const auto later = [&](const descentState& a, const descentState& b) {
            return texts[a.read].size != texts[b.read].size
                       ? texts[a.read].size > texts[b.read].size
                       : stacks[a.stack].size > stacks[b.stack].size;
        };
        std::priority_queue<descentState, std::vector<descentState>, decltype(later)> todo(later);
        todo.push({pushed(pushed(0, lexer::termEnd), g.start()), noSymbol, 0});
        std::vector<descentState> next;
        for (std::size_t budget = exampleSearchBudget; !todo.empty() && budget > 0; --budget) {
            const descentState s = todo.top();
            todo.pop();
            if (s.stack == 0 || !seen.insert(keyOf(s)).second)
                continue;
            const symbol top = stacks[s.stack].top;
            if (top == nonterminal && (s.committed == noSymbol || s.committed == t))
                return textOf(s.read, t);
            next.clear();
            successors(s, firstOnly, next);
            for (const descentState& n : next)
                todo.push(n);
        }
        return std::nullopt;
    }

  private:
    const grammar& g;
    const std::vector<termSet>& selections;
    std::vector<std::vector<std::size_t>> alternatives;  // per nonterminal
    stackPool stacks;
    stackPool texts;  // the terminals read, the last on top

    std::uint64_t keyOf(const descentState& s) const {
        return static_cast<std::uint64_t>(s.stack) *
                   static_cast<std::uint64_t>(g.terminalCount() + 1) +
               static_cast<std::uint64_t>(s.committed + 1);
    }
    std::int32_t pushed(std::int32_t below, symbol x) { return stacks.pushed(below, x); }
    std::int32_t readOn(std::int32_t before, symbol t) { return texts.pushed(before, t); }
    terminals textOf(std::int32_t read, symbol t) const {
        terminals out;
        for (std::int32_t k = read; k != 0; k = texts[k].below)
            out.push_back(texts[k].top);
        std::reverse(out.begin(), out.end());
        if (t != lexer::termEnd)
            out.push_back(t);
        return out;
    }

    // The states a descent that stands in s goes on to: the terminal on
    // top read, or the nonterminal on top replaced by an alternative whose
    // selection set holds the terminal it commits to.
    void successors(const descentState& s, bool firstOnly, std::vector<descentState>& out) {
        const stackPool::part& part = stacks[s.stack];
        const symbol top = part.top;
        const std::int32_t below = part.below;
        if (g.isTerminal(top)) {
            if (top == lexer::termEnd || (s.committed != noSymbol && s.committed != top))
                return;
            out.push_back({below, noSymbol, readOn(s.read, top)});
            return;
        }
        for (symbol c = 0; c < g.terminalCount(); ++c) {
            if (s.committed != noSymbol && c != s.committed)
                continue;
            for (const std::size_t p : alternatives[g.nonterminalIndex(top)]) {
                if (!holds(selections[p], c))
                    continue;
                const seq<symbol>& rhs = g.productions[p].rhs;
                if (static_cast<std::size_t>(stacks[below].size) + rhs.size() <=
                    deepestExampleStack) {
                    std::int32_t stack = below;
                    for (std::size_t i = rhs.size(); i > 0; --i)
                        stack = pushed(stack, rhs[i - 1]);
                    out.push_back({stack, c, s.read});
                }
                if (firstOnly)
                    break;
            }
        }
    }
};

}  // namespace

namespace {

// How each nonterminal is first entered, by the leftmost derivation that
// reads fewest lexemes before it: the production and the place in it that
// lead there from the nonterminal entered before, the symbols ahead of
// that place each read by its shortest text.
std::vector<entry> entriesOf(const grammar& g, const properties& p) {
    std::vector<entry> ways(static_cast<std::size_t>(g.nonterminalCnt()));
    using todoEntry = std::pair<std::int32_t, symbol>;
    std::priority_queue<todoEntry, std::vector<todoEntry>, std::greater<>> todo;
    ways[g.nonterminalIndex(g.start())].lexemes = 0;
    todo.emplace(0, g.start());
    while (!todo.empty()) {
        const auto [lexemes, a] = todo.top();
        todo.pop();
        if (lexemes != ways[g.nonterminalIndex(a)].lexemes)
            continue;
        for (std::size_t k = 0; k < g.productions.size(); ++k) {
            const production& by = g.productions[k];
            if (by.lhs != a)
                continue;
            std::int32_t read = lexemes;
            for (std::size_t i = 0; i < by.rhs.size() && read >= 0; ++i) {
                const symbol x = by.rhs[i];
                if (!g.isTerminal(x)) {
                    entry& e = ways[g.nonterminalIndex(x)];
                    if (e.lexemes < 0 || read < e.lexemes) {
                        e = {read, static_cast<std::int32_t>(k), i};
                        todo.emplace(read, x);
                    }
                }
                read = p.shortest[at(x)] < 0 ? -1 : lexemesPlus(read, p.shortest[at(x)]);
            }
        }
    }
    return ways;
}

// The descent along one derivation: the way into a nonterminal, each
// symbol ahead of it read by its shortest text; whether each of its
// choices holds the terminal at hand (and, for the descent itself, is the
// first alternative that does).
class guidedDescent {
  public:
    guidedDescent(const grammar& g, const properties& p, const std::vector<termSet>& selections,
                  bool firstOnly)
        : g(g), p(p), selections(selections), firstOnly(firstOnly) {}

    // The text that leads into nonterminal with t at hand, if this descent
    // takes that way.
    std::optional<terminals> into(const std::vector<entry>& ways, symbol nonterminal, symbol t) {
        std::vector<symbol> chain{nonterminal};
        if (ways[g.nonterminalIndex(nonterminal)].lexemes + (t != lexer::termEnd ? 1 : 0) >
            maxExampleLexemes)
            return std::nullopt;
        while (chain.back() != g.start()) {
            const entry& e = ways[g.nonterminalIndex(chain.back())];
            if (e.lexemes < 0)
                return std::nullopt;
            chain.push_back(g.productions[static_cast<std::size_t>(e.production)].lhs);
        }
        text.clear();
        for (std::size_t k = chain.size(); k > 1; --k) {
            const entry& e = ways[g.nonterminalIndex(chain[k - 2])];
            const seq<symbol>& rhs = g.productions[static_cast<std::size_t>(e.production)].rhs;
            for (std::size_t i = 0; i < e.place; ++i)
                spell(rhs[i]);
        }
        if (t != lexer::termEnd)
            text.push_back(t);
        pos = 0;
        for (std::size_t k = chain.size(); k > 1; --k) {
            const entry& e = ways[g.nonterminalIndex(chain[k - 2])];
            const auto by = static_cast<std::size_t>(e.production);
            if (!chooses(chain[k - 1], by))
                return std::nullopt;
            for (std::size_t i = 0; i < e.place; ++i)
                if (!reads(g.productions[by].rhs[i]))
                    return std::nullopt;
        }
        return text;
    }

  private:
    const grammar& g;
    const properties& p;
    const std::vector<termSet>& selections;
    bool firstOnly;
    terminals text;
    std::size_t pos = 0;

    void spell(symbol x) {
        const terminals* part = shortestText(p, x);
        text.insert(text.end(), part->begin(), part->end());
    }
    symbol atHand() const { return pos < text.size() ? text[pos] : lexer::termEnd; }
    bool chooses(symbol a, std::size_t by) const {
        const symbol c = atHand();
        if (!holds(selections[by], c))
            return false;
        if (!firstOnly)
            return true;
        for (std::size_t k = 0; k < by; ++k)
            if (g.productions[k].lhs == a && holds(selections[k], c))
                return false;
        return true;
    }
    bool reads(symbol x) {
        if (g.isTerminal(x)) {
            if (atHand() != x)
                return false;
            ++pos;
            return true;
        }
        const auto by = static_cast<std::size_t>(p.shortestBy[at(x)]);
        if (!chooses(x, by))
            return false;
        return std::all_of(g.productions[by].rhs.begin(), g.productions[by].rhs.end(),
                           [&](symbol y) { return reads(y); });
    }
};

}  // namespace

descentExamples::descentExamples(const grammar& g, const properties& p,
                                 const std::vector<termSet>& selections)
    : g(g), p(p), selections(selections) {}

std::int32_t descentExamples::lexemesBefore(symbol nonterminal) {
    if (ways.empty())
        ways = entriesOf(g, p);
    return ways[g.nonterminalIndex(nonterminal)].lexemes;
}

// The way that reads fewest lexemes first, where the descent takes it;
// else a search of the descent's own choices, then the same for a descent
// that may take any alternative that holds the terminal.
std::optional<terminals> descentExamples::of(symbol nonterminal, symbol t) {
    if (ways.empty())
        ways = entriesOf(g, p);
    std::optional<terminals> found =
        guidedDescent(g, p, selections, true).into(ways, nonterminal, t);
    descentSearch search(g, selections);
    if (!found)
        found = search.run(nonterminal, t, true);
    if (!found)
        found = guidedDescent(g, p, selections, false).into(ways, nonterminal, t);
    if (!found)
        found = search.run(nonterminal, t, false);
    if (found && found->size() > static_cast<std::size_t>(maxExampleLexemes))
        found.reset();
    return found;
}

namespace {

// The n-th spelling from a list of spellings (a, b, ... or 1, 2, ...) that
// no word of the grammar takes, so that it lexes as what it stands for.
template <class spellingT>
std::string freeSpelling(const grammar& g, int& n, const spellingT& spelling) {
    for (;; ++n) {
        std::string text = spelling(n);
        if (g.terminalOf(terminalKind::word, text) == noSymbol) {
            ++n;
            return text;
        }
    }
}

}  // namespace

std::vector<std::string> exampleWords(const grammar& g, const terminals& text) {
    std::vector<std::string> out;
    int identifiers = 0;
    int numbers = 1;
    for (const symbol t : text) {
        if (g.kindOf(t) == terminalKind::identifier)
            out.push_back(freeSpelling(g, identifiers, [](int n) {
                return std::string(static_cast<std::size_t>(n / 26 + 1),
                                   static_cast<char>('a' + n % 26));
            }));
        else if (g.kindOf(t) == terminalKind::number)
            out.push_back(freeSpelling(g, numbers, [](int n) { return std::to_string(n); }));
        else
            out.emplace_back(g.wordOf(t));
    }
    return out;
}

std::string exampleText(const grammar& g, const terminals& text) {
    std::string out;
    for (const std::string& word : exampleWords(g, text))
        out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace grammar
