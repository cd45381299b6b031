/*
 * Finds short token sequences that lead a parser to a given place and writes them out as text. For
 * an LR automaton, pathsOf works out the cheapest way into the states once, pathText turns the way
 * into one state into terminals, and reachesCell runs a table over a text to see whether it gets
 * to a state with a given lookahead next. For LL(1), descentExample simulates the top-down stack
 * instead and needs no automaton. The simulations are bounded by a budget and a stack depth, so no
 * result from them means none was found within those bounds, not that none exists.
 */
#include "grammar/examples.h"

#include <functional>
#include <map>
#include <queue>
#include <set>
#include <utility>

namespace grammar {

namespace {

std::size_t at(symbol s) {
    return static_cast<std::size_t>(s);
}

// How far the searches go before they give up: far beyond what a grammar
// within the lab's limits needs for its shortest examples.
constexpr std::size_t searchBudget = 20000;
// successors takes this as the limit itself, while reachesCell adds the length of the text to it,
// since each shift leaves one more state on the stack.
constexpr std::size_t deepestStack = 64;

}  // namespace

// Dijkstra over the automaton's arcs, an arc weighing the lexemes of its
// symbol's shortest text.
paths pathsOf(const grammar& g, const properties& p, std::size_t stateCnt,
              const std::function<std::int32_t(std::size_t, symbol)>& go) {
    // A length of -1 marks a state not reached yet. State 0 keeps from at -1, which is what ends
    // the walk back in pathText.
    paths ways{std::vector<std::int32_t>(stateCnt, -1), std::vector<symbol>(stateCnt, noSymbol),
               std::vector<std::int32_t>(stateCnt, -1)};
    using entry = std::pair<std::int32_t, std::size_t>;
    std::priority_queue<entry, std::vector<entry>, std::greater<>> todo;
    ways.length[0] = 0;
    todo.emplace(0, 0);
    while (!todo.empty()) {
        const auto [length, k] = todo.top();
        todo.pop();
        // An entry is not removed when a shorter way to its state turns up, so an outdated one is
        // recognised here by its length and skipped.
        if (length != ways.length[k])
            continue;
        for (symbol x = 0; x < g.symbolCnt(); ++x) {
            const std::int32_t to = go(k, x);
            const std::int32_t weight = p.shortest[at(x)];
            if (to < 0 || weight < 0)
                continue;
            const auto t = static_cast<std::size_t>(to);
            // The comparison must stay strict: a symbol whose shortest text is empty weighs 0, and
            // accepting equal lengths could link the from entries into a cycle that pathText would
            // never leave.
            if (ways.length[t] < 0 || length + weight < ways.length[t]) {
                ways.length[t] = length + weight;
                ways.from[t] = static_cast<std::int32_t>(k);
                ways.on[t] = x;
                todo.emplace(ways.length[t], t);
            }
        }
    }
    return ways;
}

// State 0 gives an empty text, which differs from no value: that means the state is unreached or a
// symbol on the way has no text from shortestText.
std::optional<terminals> pathText(const grammar& g, const properties& p, const paths& ways,
                                  std::size_t state) {
    if (ways.length[state] < 0)
        return std::nullopt;
    std::vector<symbol> symbols;
    for (std::size_t k = state; ways.from[k] >= 0; k = static_cast<std::size_t>(ways.from[k]))
        symbols.insert(symbols.begin(), ways.on[k]);
    terminals text;
    for (const symbol s : symbols) {
        const std::optional<terminals> part = shortestText(g, p, s);
        if (!part)
            return std::nullopt;
        text.insert(text.end(), part->begin(), part->end());
    }
    return text;
}

// Where a cell holds several actions, each is followed, so the table may still have its conflicts.
// Here at is a position in the text, the number of terminals already shifted, and text.size() asks
// about the end of input.
bool reachesCell(const grammar& g, const parseTable& table, const terminals& text,
                 std::size_t state, std::size_t at) {
    using config = std::pair<std::vector<std::int32_t>, std::size_t>;  // stack, position
    std::set<config> seen;
    std::vector<config> todo{{{0}, 0}};
    for (std::size_t budget = searchBudget; !todo.empty() && budget > 0; --budget) {
        config c = std::move(todo.back());
        todo.pop_back();
        // The visited set stops reductions that lead back to the same stack, and the depth limit
        // stops empty reductions that keep growing it.
        if (c.first.size() > deepestStack + text.size() || !seen.insert(c).second)
            continue;
        const auto [stack, pos] = c;
        const auto top = static_cast<std::size_t>(stack.back());
        if (pos == at && top == state)
            return true;
        const symbol lookahead = pos < text.size() ? text[pos] : lexer::termEnd;
        for (const action& a : table.at(top, lookahead)) {
            if (a.kind == actionKind::shift && pos < text.size()) {
                std::vector<std::int32_t> shifted = stack;
                shifted.push_back(a.target);
                todo.emplace_back(std::move(shifted), pos + 1);
            } else if (a.kind == actionKind::reduce) {
                const production& by = g.productions[static_cast<std::size_t>(a.target)];
                // The bottom state has to survive the pop, because the goto is looked up from the
                // state left on top. With 5 states and a right side of 3 symbols, 2 remain and the
                // goto makes 3.
                if (by.rhs.size() >= stack.size())
                    continue;
                std::vector<std::int32_t> reduced(
                    stack.begin(),
                    stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - by.rhs.size()));
                const std::int32_t next =
                    table.go(static_cast<std::size_t>(reduced.back()), g.nonterminalIndex(by.lhs));
                if (next < 0)
                    continue;
                reduced.push_back(next);
                todo.emplace_back(std::move(reduced), pos);
            }
        }
    }
    return false;
}

namespace {

// The descent as a stack of the symbols it has still to match, the top
// last, and the terminal it has committed to read next (noSymbol: none
// yet); searched fewest lexemes first, and among those, the shortest stack
// first, so that a left-recursive alternative, which only grows the stack,
// cannot keep the search from the others.
struct descentState {
    std::vector<symbol> stack;
    symbol committed;
    terminals read;
};

// The priority queue puts its greatest element on top, so the comparison is reversed: true means
// that a comes out after b.
struct fewestFirst {
    bool operator()(const descentState& a, const descentState& b) const {
        return a.read.size() != b.read.size() ? a.read.size() > b.read.size()
                                              : a.stack.size() > b.stack.size();
    }
};

// The states a descent that stands in s goes on to: the terminal on top
// read, or the nonterminal on top replaced by an alternative whose
// selection set holds the terminal it commits to.
void successors(const grammar& g, const std::vector<termSet>& selections, descentState s,
                bool firstOnly, std::vector<descentState>& out) {
    const symbol top = s.stack.back();
    if (isTerminal(top)) {
        // The end marker is never read, so a descent that has matched everything else stops here,
        // as does one committed to a different terminal.
        if (top == lexer::termEnd || (s.committed != noSymbol && s.committed != top))
            return;
        s.stack.pop_back();
        s.read.push_back(top);
        s.committed = noSymbol;
        out.push_back(std::move(s));
        return;
    }
    for (symbol c = 0; c < terminalCnt; ++c) {
        if (s.committed != noSymbol && c != s.committed)
            continue;
        for (std::size_t p = 0; p < g.productions.size(); ++p) {
            if (g.productions[p].lhs != top || !holds(selections[p], c))
                continue;
            // The commitment to c outlives the expansion, so the nonterminals expanded next must
            // select on c too, until a terminal is matched and clears it.
            descentState next{s.stack, c, s.read};
            next.stack.pop_back();
            const seq<symbol>& rhs = g.productions[p].rhs;
            // Pushed from right to left, so that the leftmost symbol ends on top and is matched
            // first.
            for (std::size_t i = rhs.size(); i > 0; --i)
                next.stack.push_back(rhs[i - 1]);
            if (next.stack.size() <= deepestStack)
                out.push_back(std::move(next));
            // This leaves only the loop over productions: with firstOnly, each possible terminal
            // still gets its lowest-numbered alternative.
            if (firstOnly)
                break;
        }
    }
}

std::optional<terminals> searchDescent(const grammar& g, const std::vector<termSet>& selections,
                                       symbol nonterminal, symbol t, bool firstOnly) {
    std::set<std::pair<std::vector<symbol>, symbol>> seen;
    std::priority_queue<descentState, std::vector<descentState>, fewestFirst> todo;
    todo.push({{lexer::termEnd, g.start()}, noSymbol, {}});
    std::vector<descentState> next;
    for (std::size_t budget = searchBudget; !todo.empty() && budget > 0; --budget) {
        descentState s = todo.top();
        todo.pop();
        // What was read is not part of the key. States come out with the fewest lexemes first and
        // reading never shrinks, so the first arrival at a stack and commitment is already as
        // short as any later one.
        if (s.stack.empty() || !seen.insert({s.stack, s.committed}).second)
            continue;
        if (s.stack.back() == nonterminal && (s.committed == noSymbol || s.committed == t)) {
            // The example ends with the conflict's terminal itself, except at the end of input,
            // which has no lexeme to show.
            if (t != lexer::termEnd)
                s.read.push_back(t);
            return s.read;
        }
        next.clear();
        successors(g, selections, std::move(s), firstOnly, next);
        for (descentState& n : next)
            todo.push(std::move(n));
    }
    return std::nullopt;
}

}  // namespace

std::optional<terminals> descentExample(const grammar& g, const std::vector<termSet>& selections,
                                        symbol nonterminal, symbol t) {
    // First a descent that settles each choice by the first alternative, as a parser without
    // backtracking might. Only if that misses the cell may other alternatives be taken on the way.
    if (auto found = searchDescent(g, selections, nonterminal, t, true))
        return found;
    return searchDescent(g, selections, nonterminal, t, false);
}

std::string exampleText(const terminals& text) {
    std::string out;
    int identifiers = 0;
    int numbers = 0;
    for (const symbol t : text) {
        out += out.empty() ? "" : " ";
        if (t == lexer::termIdent) {
            const int n = identifiers++;
            // Identifiers run from a to z and then double: the 26th is z, the 27th (n = 26) is aa,
            // the 28th bb. Numbers count separately from 1.
            out +=
                std::string(static_cast<std::size_t>(n / 26 + 1), static_cast<char>('a' + n % 26));
        } else if (t == lexer::termNumber) {
            out += std::to_string(++numbers);
        } else {
            out += terminalShortName(t);
        }
    }
    return out;
}

}  // namespace grammar
