#include "grammar/explain/sentences.h"

#include "grammar/explain/flatmap.h"
#include "grammar/explain/stackpool.h"
#include "grammar/limits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace grammar {

namespace {

std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// A way a parse moves on from a stack with a lexeme committed to: it
// reads the lexeme, rewrites its stack by a production (a reduction, an
// expansion) without reading, or accepts.
enum class moveKind : std::uint8_t { reads, rewrites, accepts };

struct move {
    moveKind kind;
    std::int32_t production;  // of a rewrite
    std::int32_t stack;       // the stack after it
};

// A configuration of the parse: its stack, and once it has taken two ways
// at the meeting the other way's stack; the lexeme it has committed to
// read next; whether it has met the cell yet (0) or took way phase - 1 at
// the meeting; in a search for both ways, whose turn it is to rewrite and
// whether a way must read next, having taken a shift; and how it came from
// the configuration before.
struct config {
    std::int32_t first = 0;
    std::int32_t second = 0;
    symbol next = noSymbol;
    std::uint8_t phase = 0;
    std::uint8_t turn = 0;  // 0 the first rewrites, 1 the second, 2 both read
    std::uint8_t held = 0;  // bit 0 the first, bit 1 the second: reads next
    std::int32_t read = 0;
    std::int32_t metAt = -1;
    std::int32_t parent = -1;
    std::int32_t step = -1;       // a production rewritten by the first, -2 - t a terminal read
    std::int32_t otherStep = -1;  // after the meeting, a production rewritten by the second
    std::int32_t textRead = 0;    // where each text counts apart: the text read so far
    // Per stack, since the last lexeme read: the lowest height it stood at,
    // and the lexemes it owed then.
    std::array<std::int32_t, 2> floor{};
    std::array<std::int32_t, 2> owedThen{};
    // The lexemes it is sure to read in all, and whether one of the same
    // key and fewer was made after it, which stands for it.
    std::int32_t owes = 0;
    bool outdone = false;
};

struct configKey {
    std::uint64_t stacks;
    std::uint64_t rest;
    friend bool operator==(const configKey& a, const configKey& b) {
        return a.stacks == b.stacks && a.rest == b.rest;
    }
};

// Every bit of the key mixed into the low ones: where a size_t is 32 bits
// (WebAssembly), a product's high half alone would hold the first stack,
// and every configuration of one search would share a bucket.
struct keyHash {
    std::size_t operator()(const configKey& k) const {
        std::uint64_t h = (k.stacks ^ (k.rest * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31U;
        return static_cast<std::size_t>(h ^ (h >> 32U));
    }
};

// The fewest lexemes first, then the shallowest stacks, then the first
// made: one word, compared at once, a configuration's place in the search.
using queued = std::uint64_t;
static_assert(maxExampleLexemes < (1 << 16) && 2 * (deepestSentenceStack + 1) < (1 << 16),
              "the lexemes owed and the stacks' depth fit their 16 bits");

}  // namespace

// The memory one search works in. A conflict's searches run one after
// another, and within one another where a sentence found is judged by
// another search: each takes a room of its parse's that no search running
// holds, cleared, so that what the first searches grew serves those after.
struct searchRoom {
    stackPool pool;
    stackPool texts;  // the texts read, sharing their beginnings
    std::vector<config> configs;
    flatMap<configKey, std::int32_t, keyHash> best;  // the configuration of the fewest lexemes
    std::vector<queued> todo;                        // a heap, the least first
    std::vector<move> moves;

    void clear() {
        pool.clear();
        texts.clear();
        configs.clear();
        best.clear();
        todo.clear();
        moves.clear();
    }
};

struct searchRooms {
    std::vector<std::unique_ptr<searchRoom>> rooms;
    std::size_t inUse = 0;
};

namespace {

// A room held for as long as a search runs.
class roomLease {
  public:
    explicit roomLease(searchRooms& all) : all(all) {
        if (all.inUse == all.rooms.size())
            all.rooms.push_back(std::make_unique<searchRoom>());
        room = all.rooms[all.inUse++].get();
        room->clear();
    }
    roomLease(const roomLease&) = delete;
    roomLease& operator=(const roomLease&) = delete;
    ~roomLease() { --all.inUse; }
    searchRoom& operator*() const { return *room; }

  private:
    searchRooms& all;
    searchRoom* room;
};

}  // namespace

// One search over the configurations of a conflict's parse.
class sentenceSearch {
  public:
    // What is searched for: the sentences of some ways each alone, taking
    // the way at some meeting; one sentence both of two ways accept from
    // the same meeting; or a parse that never takes one way (avoid). Over
    // any text or one text alone, taking the way at one lexeme.
    using judging = std::function<conflictParse::take(std::size_t, std::int32_t)>;
    struct goal {
        std::vector<bool> wanted;
        bool bothWays = false;
        const terminals* text = nullptr;
        bool wholeText = true;  // else the text is a prefix, and any lexemes follow it
        std::int32_t meetAt = -1;
        std::int32_t longest = maxExampleLexemes;
        std::size_t budget = sentenceBudget;
        judging judge;            // a way reached: whether it counts, and whether to stop
        std::int32_t avoid = -1;  // the way a parse must never take
        // Each text apart: no configuration stands for one reached by
        // another text, so that a search that ends has tried every text.
        bool everyText = false;
    };

    sentenceSearch(const conflictParse& c, goal aim)
        : c(c), g(*c.g), aim(std::move(aim)), lease(c.roomsOf()), pool((*lease).pool),
          texts((*lease).texts), configs((*lease).configs), best((*lease).best),
          todo((*lease).todo), moves((*lease).moves),
          alternatives(c.topDown ? static_cast<std::size_t>(g.nonterminalCnt()) : 0) {
        reached.assign(this->aim.bothWays || this->aim.avoid >= 0 ? 1 : c.ways(), -1);
        // Only a descent expands a nonterminal by its alternatives.
        if (c.topDown)
            for (std::size_t p = 0; p < g.productions.size(); ++p)
                alternatives[g.nonterminalIndex(g.productions[p].lhs)].push_back(p);
    }

    // Until it has its answers, or has explored as many configurations as
    // the budget holds, which it takes them from; whether the bound
    // stopped it first.
    bool run(std::size_t& budget) {
        start();
        std::size_t left = std::min(aim.budget, budget);
        const std::size_t had = left;
        const auto spent = [&] { budget -= had - left; };
        while (!todo.empty() && !done()) {
            if (left == 0) {
                spent();
                return true;
            }
            std::pop_heap(todo.begin(), todo.end(), std::greater<>());
            const queued next = todo.back();
            todo.pop_back();
            const auto k = static_cast<std::int32_t>(next & 0xFFFFFFFFU);
            if (configs[at(k)].outdone)
                continue;
            --left;
            expand(k);
        }
        spent();
        return false;
    }
    std::int32_t reachedBy(std::size_t way) const { return reached[way]; }
    // Asked, as each way is reached, whether it counts and the search has
    // enough.
    void judgedBy(judging judge) { aim.judge = std::move(judge); }
    const config& configAt(std::int32_t k) const { return configs[at(k)]; }
    bool cut() const { return gaveUp; }
    bool met() const { return meetings; }

    // The terminals read on the way to a configuration, and the steps the
    // first way took.
    terminals textOf(std::int32_t k) const {
        terminals out;
        for (std::int32_t i = k; i >= 0; i = configs[at(i)].parent)
            if (configs[at(i)].step <= -2)
                out.push_back(-2 - configs[at(i)].step);
        std::reverse(out.begin(), out.end());
        return out;
    }
    // In a search for both ways, the second way's steps from the meeting
    // on: the lexemes both read, its own rewrites.
    std::vector<std::int32_t> stepsOf(std::int32_t k, bool second = false) const {
        std::vector<std::int32_t> out;
        for (std::int32_t i = k; i >= 0; i = configs[at(i)].parent) {
            const config& here = configs[at(i)];
            if (second && here.phase > 0 && here.otherStep >= 0)
                out.push_back(here.otherStep);
            if (here.step != -1 && !(second && here.phase > 0 && here.step >= 0))
                out.push_back(here.step);
        }
        std::reverse(out.begin(), out.end());
        return out;
    }

  private:
    const conflictParse& c;
    const grammar& g;
    goal aim;
    roomLease lease;
    stackPool& pool;
    stackPool& texts;
    std::vector<config>& configs;
    flatMap<configKey, std::int32_t, keyHash>& best;
    std::vector<queued>& todo;
    std::vector<move>& moves;
    std::vector<std::int32_t> reached;
    bool stopped = false;
    bool gaveUp = false;    // a configuration given up that might have led on
    bool meetings = false;  // a configuration met the cell
    std::vector<std::vector<std::size_t>> alternatives;  // per nonterminal

    const std::vector<std::size_t>& alternativesOf(symbol n) const {
        return alternatives[g.nonterminalIndex(n)];
    }

    bool done() const {
        if (stopped)
            return true;
        for (std::size_t i = 0; i < reached.size(); ++i)
            if (reached[i] < 0 && (aim.bothWays || aim.avoid >= 0 || aim.wanted[i]))
                return false;
        return true;
    }

    // -1: it derives no text.
    std::int32_t owes(symbol x) const { return c.topDown ? c.props->shortest[at(x)] : 0; }

    void start() {
        std::int32_t stack = 0;
        if (c.topDown) {
            stack = pool.pushed(stack, lexer::termEnd, 0);
            stack = pool.pushed(stack, g.start(), owes(g.start()));
        } else {
            stack = pool.pushed(stack, 0, 0);
        }
        config first;
        first.first = stack;
        add(first);
    }

    configKey keyOf(const config& k) const {
        // Where a text fixes the lexemes, where the parse stands in it counts.
        const std::size_t fixed = aim.everyText         ? at(k.textRead)
                                  : aim.text == nullptr ? 0
                                  : aim.wholeText       ? at(k.read)
                                                  : std::min(at(k.read), aim.text->size() + 1);
        const auto read = static_cast<std::uint64_t>(fixed);
        return {static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.first)) << 32U |
                    static_cast<std::uint32_t>(k.second),
                read << 32U | static_cast<std::uint64_t>(k.next + 1) << 24U |
                    static_cast<std::uint64_t>(k.phase) << 16U |
                    static_cast<std::uint64_t>(k.turn) << 8U | k.held};
    }

    std::int32_t owedBy(const config& k) const {
        return std::max(pool[k.first].owed, k.second != 0 ? pool[k.second].owed : 0);
    }

    // Between two reads a parse only rewrites its stack, and a rewrite that
    // adds nothing to read can repeat for ever: an LR stack that pushes a
    // state it holds already, above where it stood at the last read, has
    // gone round a loop of empty reductions; an LL(1) stack has grown by
    // symbols that can vanish. Neither is needed for a shortest sentence,
    // and they would drown the search, so they are given up.
    bool endless(config& k) const {
        if (k.parent < 0)
            return false;
        const config& before = configs[at(k.parent)];
        const std::array<std::int32_t, 2> stacks{k.first, k.second};
        const std::array<std::int32_t, 2> was{before.first, before.second};
        for (std::size_t s = 0; s < 2; ++s) {
            if (stacks[s] == was[s] || stacks[s] == 0)
                continue;
            const stackPool::part& top = pool[stacks[s]];
            if (k.read > before.read || k.phase != before.phase || was[s] == 0) {
                k.floor[s] = top.size;
                k.owedThen[s] = top.owed;
                continue;
            }
            if (c.topDown) {
                if (top.size - k.floor[s] > vanishingGrowth * (1 + top.owed - k.owedThen[s]))
                    return true;
                continue;
            }
            k.floor[s] = std::min(k.floor[s], top.size - 1);
            // Down to the floor, and never past the stack's bottom.
            std::int32_t below = top.below;
            for (std::int32_t left = top.size; left > 0 && pool[below].size > k.floor[s];
                 --left, below = pool[below].below)
                if (pool[below].top == top.top)
                    return true;
        }
        return false;
    }

    void add(config k) {
        const std::int32_t f = lexemesPlus(k.read, owedBy(k));
        // Past a whole text's length a parse cannot accept, nor where a
        // symbol on its stack derives no text: nothing is lost. The rest
        // are given up.
        const bool tooLong = f > aim.longest;
        const bool hopeless = pool[k.first].dead || pool[k.second].dead ||
                              (tooLong && aim.text != nullptr && aim.wholeText);
        if (tooLong || pool[k.first].size > deepestSentenceStack ||
            pool[k.second].size > deepestSentenceStack || endless(k)) {
            gaveUp = gaveUp || !hopeless;
            return;
        }
        const auto id = static_cast<std::int32_t>(configs.size());
        const auto [known, fresh] = best.emplace(keyOf(k), id);
        if (!fresh) {
            config& before = configs[at(*known)];
            if (before.owes <= f)
                return;
            before.outdone = true;
            *known = id;
        }
        k.owes = f;
        configs.push_back(k);
        const std::uint64_t depth = static_cast<std::uint64_t>(pool[k.first].size) +
                                    static_cast<std::uint64_t>(pool[k.second].size);
        todo.push_back(static_cast<std::uint64_t>(f) << 48U | depth << 32U |
                       static_cast<std::uint32_t>(id));
        std::push_heap(todo.begin(), todo.end(), std::greater<>());
    }

    config child(std::int32_t parent) const {
        config k = configs[at(parent)];
        k.parent = parent;
        k.step = -1;
        k.otherStep = -1;
        return k;
    }

    symbol topOf(std::int32_t stack) const { return pool[stack].top; }

    // --- the moves of the two kinds of parse ---------------------------

    void lrMove(std::int32_t stack, symbol t, const action& a) {
        if (a.kind == actionKind::shift && t != lexer::termEnd) {
            moves.push_back({moveKind::reads, -1, pool.pushed(stack, a.target, 0)});
        } else if (a.kind == actionKind::accept) {
            moves.push_back({moveKind::accepts, -1, stack});
        } else if (a.kind == actionKind::reduce) {
            pooledStack reduced{pool, stack};
            if (reduceOn(g, *c.table, reduced, at(a.target)).to >= 0)
                moves.push_back({moveKind::rewrites, a.target, reduced.id});
        }
    }

    void llExpand(std::int32_t stack, std::size_t p) {
        const seq<symbol>& rhs = g.productions[p].rhs;
        std::int32_t now = pool.popped(stack, 1);
        for (std::size_t i = rhs.size(); i > 0; --i)
            now = pool.pushed(now, rhs[i - 1], owes(rhs[i - 1]));
        moves.push_back({moveKind::rewrites, static_cast<std::int32_t>(p), now});
    }

    // Every move of a stack with t committed to.
    void movesOf(std::int32_t stack, symbol t) {
        moves.clear();
        const symbol top = topOf(stack);
        if (!c.topDown) {
            for (const action& a : c.table->at(at(top), t))
                lrMove(stack, t, a);
        } else if (g.isTerminal(top)) {
            if (top == t)
                moves.push_back({t == lexer::termEnd ? moveKind::accepts : moveKind::reads, -1,
                                 pool.popped(stack, 1)});
        } else {
            for (const std::size_t p : alternativesOf(top))
                if (holds((*c.selections)[p], t))
                    llExpand(stack, p);
        }
    }

    // The move of way i out of the cell.
    void wayMove(std::int32_t stack, std::size_t i) {
        moves.clear();
        if (!c.topDown)
            lrMove(stack, c.terminal, c.actions[i]);
        else
            llExpand(stack, c.alternatives[i]);
    }

    bool meets(std::int32_t stack, symbol t) const {
        return t == c.terminal && topOf(stack) == c.where;
    }

    // Whether a stack can move on t at all: the lexemes worth committing to.
    bool movesOn(std::int32_t stack, symbol t) const {
        const symbol top = topOf(stack);
        if (!c.topDown)
            return !c.table->at(at(top), t).empty();
        if (g.isTerminal(top))
            return top == t;
        const std::vector<std::size_t>& list = alternativesOf(top);
        return std::any_of(list.begin(), list.end(),
                           [&](std::size_t p) { return holds((*c.selections)[p], t); });
    }

    // --- the search ------------------------------------------------------

    void expand(std::int32_t k) {
        const config now = configs[at(k)];
        if (now.next == noSymbol)
            return commit(k, now);
        if (now.phase == 0 && meets(now.first, now.next))
            return meet(k, now);
        if (!aim.bothWays || now.phase == 0)
            return oneWay(k, now);
        bothTurns(k, now);
    }

    void commit(std::int32_t k, const config& now) {
        const auto commitTo = [&](symbol t) {
            config next = child(k);
            next.next = t;
            add(next);
        };
        const auto read = at(now.read);
        if (aim.text != nullptr && (aim.wholeText || read < aim.text->size())) {
            commitTo(read < aim.text->size() ? (*aim.text)[read] : lexer::termEnd);
            return;
        }
        for (symbol t = 0; t < g.terminalCount(); ++t)
            if (movesOn(now.first, t) && (now.second == 0 || movesOn(now.second, t)))
                commitTo(t);
    }

    // A meeting before the way is taken: the ways asked for, each its own
    // phase, or, for both ways, the first way and the second from the same
    // stack; and every way the parse may take there and meet the cell
    // again later, but one it must avoid.
    void meet(std::int32_t k, const config& now) {
        meetings = true;
        const bool here = aim.avoid < 0 && (aim.meetAt < 0 || now.read == aim.meetAt);
        for (std::size_t j = 0; j < c.ways(); ++j) {
            if (static_cast<std::int32_t>(j) == aim.avoid)
                continue;
            wayMove(now.first, j);
            const std::vector<move> onward = moves;
            for (const move& m : onward)
                follow(k, m, 0, -1);
        }
        if (here)
            takeWay(k, now);
    }

    // The meeting that takes the ways asked for.
    void takeWay(std::int32_t k, const config& now) {
        if (aim.bothWays) {
            const auto pair = std::find(aim.wanted.begin(), aim.wanted.end(), true);
            const auto i = static_cast<std::size_t>(pair - aim.wanted.begin());
            const auto j = static_cast<std::size_t>(std::find(pair + 1, aim.wanted.end(), true) -
                                                    aim.wanted.begin());
            config next = child(k);
            next.phase = 1;
            next.metAt = now.read;
            next.first = wayTaken(now.first, i, next, 1U);
            next.second = wayTaken(now.first, j, next, 2U);
            if (next.first >= 0 && next.second >= 0)
                add(next);
            return;
        }
        for (std::size_t i = 0; i < c.ways(); ++i) {
            if (!aim.wanted[i] || reached[i] >= 0)
                continue;
            wayMove(now.first, i);
            for (const move& m : moves)
                follow(k, m, static_cast<std::uint8_t>(i + 1), now.read);
        }
    }

    // The stack after way i in a search for both ways, or -1: a shift or
    // an accept holds the stack as it is until both read.
    std::int32_t wayTaken(std::int32_t stack, std::size_t i, config& next, unsigned bit) {
        wayMove(stack, i);
        if (moves.empty())
            return -1;
        if (moves[0].kind != moveKind::rewrites) {
            next.held = static_cast<std::uint8_t>(next.held | bit);
            return stack;
        }
        (bit == 1U ? next.step : next.otherStep) = moves[0].production;
        return moves[0].stack;
    }

    void oneWay(std::int32_t k, const config& now) {
        movesOf(now.first, now.next);
        const std::vector<move> here = moves;
        for (const move& m : here)
            follow(k, m, now.phase, now.metAt);
    }

    void follow(std::int32_t k, const move& m, std::uint8_t phase, std::int32_t metAt) {
        config next = child(k);
        next.phase = phase;
        next.metAt = metAt;
        next.first = m.stack;
        if (m.kind == moveKind::accepts) {
            // A parse that avoided its way to the end is what was sought.
            const std::size_t way = aim.avoid >= 0 ? 0 : phase - 1U;
            if ((phase > 0 || aim.avoid >= 0) && reached[way] < 0) {
                configs.push_back(next);
                const auto found = static_cast<std::int32_t>(configs.size() - 1);
                const conflictParse::take t =
                    aim.judge ? aim.judge(way, found) : conflictParse::take::keep;
                if (t != conflictParse::take::reject)
                    reached[way] = found;
                stopped = t == conflictParse::take::enough;
            }
            return;
        }
        if (m.kind == moveKind::reads) {
            next.step = -2 - configs[at(k)].next;
            if (aim.everyText)
                next.textRead = texts.pushed(next.textRead, configs[at(k)].next, 0);
            next.next = noSymbol;
            ++next.read;
        } else {
            next.step = m.production;
        }
        add(next);
    }

    // After the meeting, in a search for both ways: the first way rewrites
    // as it may, then the second, then both read the lexeme or accept.
    void bothTurns(std::int32_t k, const config& now) {
        const unsigned bit = now.turn == 0 ? 1U : 2U;
        if (now.turn < 2) {
            const std::int32_t stack = now.turn == 0 ? now.first : now.second;
            config ready = child(k);
            ready.turn = static_cast<std::uint8_t>(now.turn + 1);
            movesOf(stack, now.next);
            bool canRead = false;
            for (const move& m : moves) {
                canRead = canRead || m.kind != moveKind::rewrites;
                if (m.kind != moveKind::rewrites || (now.held & bit) != 0)
                    continue;
                config next = child(k);
                (now.turn == 0 ? next.first : next.second) = m.stack;
                (now.turn == 0 ? next.step : next.otherStep) = m.production;
                add(next);
            }
            if (canRead)
                add(ready);
            return;
        }
        movesOf(now.first, now.next);
        const std::vector<move> firsts = moves;
        movesOf(now.second, now.next);
        const auto reading = [](const std::vector<move>& list) {
            return std::find_if(list.begin(), list.end(),
                                [](const move& m) { return m.kind != moveKind::rewrites; });
        };
        const auto a = reading(firsts);
        const auto b = reading(moves);
        if (a == firsts.end() || b == moves.end())
            return;
        config next = child(k);
        if (a->kind == moveKind::accepts) {
            configs.push_back(next);
            reached[0] = static_cast<std::int32_t>(configs.size() - 1);
            return;
        }
        next.first = a->stack;
        next.second = b->stack;
        next.turn = 0;
        next.held = 0;
        next.step = -2 - now.next;
        if (aim.everyText)
            next.textRead = texts.pushed(next.textRead, now.next, 0);
        next.next = noSymbol;
        ++next.read;
        add(next);
    }
};

namespace {

// The tree of a parse from its steps: bottom up for an LR parse, each
// reduction joining what it pops; top down for the LL(1) parse, each
// expansion giving the nonterminal on top its children.
parseTree treeOf(const grammar& g, bool topDown, const std::vector<std::int32_t>& steps) {
    parseTree out;
    const auto node = [&](symbol name) {
        out.nodes.push_back({name, {}});
        return static_cast<std::int32_t>(out.nodes.size() - 1);
    };
    std::vector<std::int32_t> stack;
    if (topDown) {
        stack.push_back(node(g.start()));
        for (const std::int32_t s : steps) {
            const std::int32_t top = stack.back();
            stack.pop_back();
            if (s <= -2)
                continue;
            const seq<symbol>& rhs = g.productions[at(s)].rhs;
            std::vector<std::int32_t> children(rhs.size());
            std::transform(rhs.begin(), rhs.end(), children.begin(), node);
            out.nodes[at(top)].children = children;
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return out;
    }
    for (const std::int32_t s : steps) {
        if (s <= -2) {
            stack.push_back(node(-2 - s));
            continue;
        }
        const std::size_t n = g.productions[at(s)].rhs.size();
        const std::int32_t made = node(g.productions[at(s)].lhs);
        out.nodes[at(made)].children.assign(stack.end() - static_cast<std::ptrdiff_t>(n),
                                            stack.end());
        stack.resize(stack.size() - n);
        stack.push_back(made);
    }
    // The root first: the nodes renumbered from the last, the start symbol.
    parseTree ordered;
    std::vector<std::int32_t> number(out.nodes.size(), -1);
    std::vector<std::int32_t> todo{stack.empty() ? -1 : stack.back()};
    if (todo[0] < 0)
        return ordered;
    while (!todo.empty()) {
        const std::int32_t k = todo.back();
        todo.pop_back();
        number[at(k)] = static_cast<std::int32_t>(ordered.nodes.size());
        ordered.nodes.push_back(out.nodes[at(k)]);
        for (auto child = out.nodes[at(k)].children.rbegin();
             child != out.nodes[at(k)].children.rend(); ++child)
            todo.push_back(*child);
    }
    for (parseTree::node& n : ordered.nodes)
        std::transform(n.children.begin(), n.children.end(), n.children.begin(),
                       [&](std::int32_t child) { return number[at(child)]; });
    return ordered;
}

}  // namespace

conflictParse::conflictParse(const grammar& g, bool topDown)
    : roomsHeld(newRooms()), g(&g), topDown(topDown) {}

conflictParse::rooms conflictParse::newRooms() {
    return std::make_shared<searchRooms>();
}

conflictParse conflictParse::lr(const grammar& g, const parseTable& table, std::size_t state,
                                symbol t) {
    conflictParse c(g, false);
    c.table = &table;
    c.where = static_cast<std::int32_t>(state);
    c.terminal = t;
    c.actions.assign(table.at(state, t).begin(), table.at(state, t).end());
    c.wayCnt = c.actions.size();
    return c;
}

conflictParse conflictParse::ll1(const grammar& g, const properties& p,
                                 const std::vector<termSet>& selections, symbol n, symbol t) {
    conflictParse c(g, true);
    c.props = &p;
    c.selections = &selections;
    c.where = n;
    c.terminal = t;
    for (const std::size_t q : g.alternativesOf(n))
        if (holds(selections[q], t))
            c.alternatives.push_back(q);
    c.wayCnt = c.alternatives.size();
    return c;
}

conflictParse::found conflictParse::needing(const std::vector<bool>& wanted, std::size_t& budget,
                                            const terminals* prefix, const judging& judge,
                                            bool everyText) const {
    const std::int32_t meeting = prefix == nullptr ? -1 : static_cast<std::int32_t>(prefix->size());
    sentenceSearch search(*this, {wanted, false, prefix, prefix == nullptr, meeting,
                                  maxExampleLexemes, sentenceBudget, nullptr, -1, everyText});
    const auto sentenceAt = [&](std::int32_t k) {
        return sentence{search.textOf(k), at(search.configAt(k).metAt),
                        treeOf(*g, topDown, search.stepsOf(k))};
    };
    found out;
    out.sentences.resize(wayCnt);
    if (judge)
        search.judgedBy([&](std::size_t way, std::int32_t k) {
            sentence s = sentenceAt(k);
            const take t = judge(way, s);
            if (t != take::reject)
                out.sentences[way] = std::move(s);
            return t;
        });
    out.bounded = search.run(budget);
    out.cut = search.cut();
    out.met = search.met();
    for (std::size_t i = 0; i < wayCnt; ++i)
        if (const std::int32_t k = search.reachedBy(i); k >= 0 && !out.sentences[i])
            out.sentences[i] = sentenceAt(k);
    return out;
}

conflictParse::answer conflictParse::avoiding(const terminals& text, std::size_t i,
                                              std::size_t& budget) const {
    sentenceSearch search(*this, {std::vector<bool>(wayCnt, false), false, &text, true, -1,
                                  static_cast<std::int32_t>(text.size()), sentenceBudget, nullptr,
                                  static_cast<std::int32_t>(i)});
    const bool bounded = search.run(budget);
    if (search.reachedBy(0) >= 0)
        return answer::yes;
    return bounded || search.cut() ? answer::unknown : answer::no;
}

std::optional<std::pair<sentence, sentence>> conflictParse::bothWays(std::size_t i, std::size_t j,
                                                                     std::int32_t longest,
                                                                     std::size_t& budget,
                                                                     const terminals* text) const {
    std::vector<bool> pair(wayCnt, false);
    pair[i] = pair[j] = true;
    const std::int32_t most = text == nullptr ? longest : static_cast<std::int32_t>(text->size());
    sentenceSearch search(*this, {pair, true, text, true, -1, most, bothWaysBudget, nullptr});
    (void)search.run(budget);
    const std::int32_t k = search.reachedBy(0);
    if (k < 0)
        return std::nullopt;
    const terminals found = search.textOf(k);
    const std::size_t meeting = at(search.configAt(k).metAt);
    return std::pair{sentence{found, meeting, treeOf(*g, topDown, search.stepsOf(k))},
                     sentence{found, meeting, treeOf(*g, topDown, search.stepsOf(k, true))}};
}

std::optional<sentence> conflictParse::parsed(const terminals& text, std::size_t meetAt,
                                              std::size_t i, std::size_t& budget) const {
    std::vector<bool> one(wayCnt, false);
    one[i] = true;
    const std::int32_t meeting = meetAt == anywhere ? -1 : static_cast<std::int32_t>(meetAt);
    sentenceSearch search(*this, {one, false, &text, true, meeting,
                                  static_cast<std::int32_t>(text.size()), sentenceBudget, nullptr});
    (void)search.run(budget);
    const std::int32_t k = search.reachedBy(i);
    if (k < 0)
        return std::nullopt;
    return sentence{text, at(search.configAt(k).metAt), treeOf(*g, topDown, search.stepsOf(k))};
}

}  // namespace grammar
