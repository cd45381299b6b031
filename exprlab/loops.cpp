#include "exprlab/loops.h"

#include "grammar/limits.h"
#include "grammar/notation/writer.h"
#include "grammar/parse/loopguard.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

namespace exprlab {

namespace {

using grammar::symbol;

// A reduction made: in what state, by what production, how far it popped
// the stack, the state that uncovered and the nonterminal pushed on it,
// and the state on top after it.
struct reduction {
    std::size_t state;
    std::size_t production;
    std::size_t uncoveredAt;  // the stack's height once its right side is popped
    std::int32_t uncovered;
    std::size_t nonterminal;
    std::int32_t top;
};

// The resolved table's reductions from a state with terminal t next, the
// stack below the state unknown, one move at a time: the state each is
// made in, and its production; none once it shifts, accepts, fails or
// needs what lies below.
class reductions {
  public:
    reductions(const grammar::analysis& a, std::size_t q, symbol t)
        : a(a), t(t), stack{static_cast<std::int32_t>(q)} {}

    // The next reduction, or none.
    const reduction* next() {
        const grammar::parseTable& table = a.slr.cells;
        const auto top = static_cast<std::size_t>(stack.back());
        if (table.at(top, t).empty())
            return nullptr;
        const grammar::action act = resolve(table.at(top, t));
        if (act.kind != grammar::actionKind::reduce)
            return nullptr;
        const auto p = static_cast<std::size_t>(act.target);
        const grammar::reduction r = grammar::reduceOn(a.rules, table, stack, p);
        if (r.to < 0)
            return nullptr;
        const std::size_t lhs = r.lhs;
        const std::int32_t uncovered = r.uncovered;
        const std::int32_t to = r.to;
        made = {top, p, stack.size() - 1, uncovered, lhs, to};
        return &made;
    }

  private:
    const grammar::analysis& a;
    symbol t;
    std::vector<std::int32_t> stack;
    reduction made{};
};

// Far more moves than reductions that end can make.
std::size_t mostMoves(const grammar::analysis& a) {
    return 64 * (a.slr.cells.states + 1);
}

// Where the reductions from q before t repeat for ever: the state the
// repeated reduction is made in, and its production.
std::optional<std::pair<std::size_t, std::size_t>>
loopFrom(const grammar::analysis& a, grammar::loopGuard& guard, std::size_t q, symbol t) {
    reductions moves(a, q, t);
    guard.shifted(1, static_cast<std::int32_t>(q));
    for (std::size_t n = 0; n < mostMoves(a); ++n) {
        const reduction* m = moves.next();
        if (m == nullptr)
            return std::nullopt;
        if (guard.reduced(m->uncoveredAt, m->uncovered, m->nonterminal, m->top))
            return std::pair{m->state, m->production};
    }
    return std::nullopt;
}

// The states the loop that goes on from a state goes round, ascending.
std::vector<std::size_t> roundOf(const grammar::analysis& a, std::size_t state, symbol t) {
    std::vector<std::size_t> round{state};
    reductions moves(a, state, t);
    for (std::size_t n = 0; n < mostMoves(a); ++n) {
        const reduction* m = moves.next();
        if (m == nullptr || static_cast<std::size_t>(m->top) == state)
            break;
        round.push_back(static_cast<std::size_t>(m->top));
    }
    std::sort(round.begin(), round.end());
    round.erase(std::unique(round.begin(), round.end()), round.end());
    return round;
}

// What the parse of a text, terminal by terminal, does: where it stopped
// rather than reduce for ever, if it did.
std::optional<endlessLoop> loopOn(const grammar::analysis& a, const grammar::terminals& text) {
    shiftParser<shiftcheck::silentShift> parser(a.rules, a.derivedLexer, a.slr.cells, {},
                                                grammar::runStepsFor(text.size()));
    std::size_t at = 0;
    (void)parser.run([&] { return at < text.size() ? text[at++] : lexer::termEnd; });
    return parser.loops();
}

// A kernel item of a state whose production begins with empty symbols and
// whose start the state holds too: reducing them leads back into the
// state.
std::optional<std::string> leftRecursionIn(const grammar::analysis& a, std::size_t state) {
    const grammar::itemIndex& at = a.items;
    const grammar::lr0State& s = a.lr0.states[state];
    for (const grammar::item i : s.kernel) {
        const std::size_t p = at.productionOf(i);
        const grammar::production& by = a.rules.productions[p];
        const auto dot = static_cast<std::size_t>(at.dotOf(i));
        const auto* const end = by.rhs.begin() + dot;
        const bool empty = std::all_of(by.rhs.begin(), end, [&](symbol x) {
            return a.sets.nullable[static_cast<std::size_t>(x)];
        });
        if (dot == 0 || !empty || !s.items.contains(at.first(p)))
            continue;
        std::string names;
        for (std::size_t k = 0; k < dot; ++k)
            names += (k == 0         ? ""
                      : k + 1 == dot ? " and "
                                     : ", ") +
                     std::string(a.rules.nameOf(by.rhs[k]));
        return grammar::notationText(a.rules, p) + " is left-recursive through the empty " + names;
    }
    return std::nullopt;
}

}  // namespace

// Each loop once, however many states lead into it: found from every state
// and terminal, told apart by the states it goes round, and said as a run
// that meets it says it, where one does.
std::vector<shiftLoop> shiftLoopsOf(const grammar::analysis& a) {
    struct found {
        std::vector<std::size_t> from;  // the states whose reductions lead into it
        std::size_t state = 0;
        std::size_t production = 0;
    };
    grammar::loopGuard guard(a.slr.cells.states, a.slr.cells.nonterminals, 1);
    std::map<std::pair<std::vector<std::size_t>, symbol>, found> loops;
    for (std::size_t q = 0; q < a.slr.cells.states; ++q)
        for (symbol t = 0; t < a.rules.terminalCount(); ++t)
            if (const auto loop = loopFrom(a, guard, q, t)) {
                found& f = loops[{roundOf(a, loop->first, t), t}];
                if (f.from.empty() || loop->first < f.state)
                    f = {std::move(f.from), loop->first, loop->second};
                f.from.push_back(q);
            }
    if (loops.empty())
        return {};
    const grammar::paths ways =
        grammar::pathsOf(a.rules, a.props, a.lr0.states.size(),
                         [&](std::size_t k, symbol x) { return a.lr0.go(k, x); });
    std::vector<shiftLoop> out;
    for (auto& [round, f] : loops) {
        shiftLoop l{f.state, round.second, f.production, std::nullopt};
        std::stable_sort(f.from.begin(), f.from.end(), [&](std::size_t x, std::size_t y) {
            return static_cast<std::uint32_t>(ways.length[x]) <
                   static_cast<std::uint32_t>(ways.length[y]);
        });
        for (std::size_t i = 0; i < f.from.size() && i < grammar::waysTried && !l.example; ++i) {
            std::optional<grammar::terminals> text = pathText(a.props, ways, f.from[i]);
            if (!text)
                continue;
            if (l.terminal != lexer::termEnd)
                text->push_back(l.terminal);
            if (text->size() > static_cast<std::size_t>(grammar::maxExampleLexemes))
                continue;
            const std::optional<endlessLoop> met = loopOn(a, *text);
            if (met && met->terminal == l.terminal &&
                std::binary_search(round.first.begin(), round.first.end(),
                                   static_cast<std::size_t>(met->state))) {
                l.state = static_cast<std::size_t>(met->state);
                l.production = static_cast<std::size_t>(met->production);
                l.example = std::move(text);
            }
        }
        out.push_back(l);
    }
    std::stable_sort(out.begin(), out.end(), [](const shiftLoop& x, const shiftLoop& y) {
        return x.state != y.state ? x.state < y.state : x.terminal < y.terminal;
    });
    return out;
}

std::string loopSentence(const grammar::analysis& a, std::size_t shown, symbol terminal,
                         std::size_t production, grammar::lrClass table) {
    const std::string before = terminal == lexer::termEnd
                                   ? "at the end of the text"
                                   : "before " + std::string(a.rules.notationOf(terminal));
    const std::size_t state = table == grammar::lrClass::lr1 && shown < a.lr1.states.size()
                                  ? a.lr1.states[shown].core
                                  : shown;
    const std::vector<std::size_t> round = roundOf(a, state, terminal);
    const std::optional<std::string> why =
        std::accumulate(round.begin(), round.end(), leftRecursionIn(a, state),
                        [&](const std::optional<std::string>& found, std::size_t other) {
                            return found ? found : leftRecursionIn(a, other);
                        });
    return "reduces " + grammar::productionText(a.rules, production) + " for ever in state " +
           std::to_string(shown) + " " + before + ": " +
           why.value_or("the same reductions come round again without a lexeme read");
}

}  // namespace exprlab
