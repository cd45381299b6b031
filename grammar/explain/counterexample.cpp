#include "grammar/explain/counterexample.h"

#include "grammar/analysis.h"
#include "grammar/explain/examples.h"
#include "grammar/explain/why.h"
#include "grammar/limits.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

namespace grammar {

namespace {

// The action an LR(1) state's cell holds, as the LALR(1) table, whose
// states are the LR(1) states' cores, holds it.
action onCores(const lr1Collection& c, const action& a) {
    if (a.kind != actionKind::shift)
        return a;
    return {a.kind, static_cast<std::int32_t>(c.states[static_cast<std::size_t>(a.target)].core)};
}

class explainer {
  public:
    explainer(const analysis& a, std::size_t bound)
        : a(a), g(a.rules), bound(bound), budget(bound), perConflict(bound) {}

    // What the searches took of the bound.
    std::size_t spent() const { return bound - budget; }

    // What is left of the bound, shared equally by so many conflicts.
    void share(std::size_t conflicts) {
        perConflict = budget / std::max<std::size_t>(conflicts, 1);
    }

    // One conflict explained within its share of what the bound has left,
    // the rest given back.
    template <class explain> counterexample withinShare(const explain& explainOne) {
        const std::size_t left = budget;
        budget = std::min(left, perConflict);
        const std::size_t allowed = budget;
        counterexample out = explainOne();
        budget = left - std::min(left, allowed - budget);
        return out;
    }

    counterexample of(const ll1Conflict& c) {
        const conflictParse parse =
            conflictParse::ll1(g, a.props, a.selections, c.nonterminal, c.terminal)
                .workingIn(rooms);
        const std::size_t ways = c.alternatives.size();
        proven = !mayBeAmbiguous();
        counterexample out = sentencesFor(parse, std::vector<bool>(ways, true), c.example,
                                          c.terminal, c.why == missing::noText);
        out.why = wayParts(out);
        if (out.why.empty())
            out.why.emplace_back(ll1Own(c));
        return out;
    }

    counterexample of(lrClass kind, const cellConflict& c) {
        const parseTable& table = (a.*rowOf(kind).table).cells;
        const conflictParse parse =
            conflictParse::lr(g, table, c.state, c.terminal).workingIn(rooms);
        std::vector<bool> searched;
        std::vector<whyPart> parts;
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            const action& x = c.actions[i];
            const bool alone = kind == lrClass::slr1 && slrAlone(c, i);
            searched.push_back(!alone);
            if (alone)
                parts.emplace_back(followPart(i, c.state, c.terminal, x, c.items[i][0]));
        }
        proven = !mayBeAmbiguous() || (kind != lrClass::lr1 && lr1Lacks(c.state, c.terminal));
        counterexample out =
            sentencesFor(parse, searched, c.example, c.terminal, c.why == missing::noText);
        for (std::size_t i = 0; i < searched.size(); ++i)
            if (!searched[i])
                out.ends[i] = wayEnd::none;
        const std::vector<whyPart> more = wayParts(out, searched);
        parts.insert(parts.end(), more.begin(), more.end());
        if (kind == lrClass::lalr1)
            mergedPart(c, out, parts);
        if (parts.empty())
            parts.emplace_back(
                said::lrOwnSentences{unambiguous(), bothLongest, kind != lrClass::lr1 && proven});
        out.why = std::move(parts);
        return out;
    }

  private:
    const analysis& a;
    const grammar& g;
    std::size_t bound;        // of all the searches
    std::size_t budget;       // what is left of it
    std::size_t perConflict;  // what one conflict may take
    std::optional<reasons> reasonsMade;
    conflictParse::rooms rooms = conflictParse::newRooms();  // every search's, one after another
    std::optional<paths> lr0Ways;
    // Of the conflict at hand: whether no sentence can be parsed both ways,
    // the search for one, and its longest.
    bool proven = false;
    bool bothSought = false;
    std::int32_t bothLongest = 0;
    std::vector<terminals> ambiguousTexts;  // found parsed two ways, at any conflict

    // A sentence parsed both ways takes two ways at one cell of the LR(1)
    // table too: without conflicts there, before the declared precedences
    // resolve any, the grammar is unambiguous.
    bool mayBeAmbiguous() const {
        return !a.lr1.complete || !a.lr1Table.conflicts.empty() || !a.lr1Table.precedence.empty();
    }

    // Whether no LR(1) state with the items of LR(0) state k takes two
    // ways on t, nor took them before the precedences chose: then no
    // sentence is parsed two ways there.
    bool lr1Lacks(std::size_t k, symbol t) const {
        if (!a.lr1.complete)
            return false;
        const auto here = [&](std::size_t m) { return a.lr1.states[m].core == k; };
        for (std::size_t m = 0; m < a.lr1.states.size(); ++m)
            if (here(m) && a.lr1Table.cells.conflicts(m, t))
                return false;
        return std::none_of(
            a.lr1Table.precedence.begin(), a.lr1Table.precedence.end(),
            [&](const precedenceChoice& p) { return here(p.state) && p.terminal == t; });
    }

    // Each way's shortest sentence that needs it, sought first within a
    // few configurations; then, where that did not find it, one that
    // begins with the conflict's example, which leads into its cell; then
    // the shortest again, within the whole bound of a search. Each sentence
    // found that takes the way is judged as it comes: one that also has a
    // parse without the way needs it not, and where a parse takes another
    // way from the same meeting the grammar is ambiguous there. Last, for
    // the ways still without, one sentence parsed two ways: one found
    // parsed two ways at another conflict, else one sought where there can
    // be one.
    counterexample sentencesFor(const conflictParse& parse, const std::vector<bool>& searched,
                                const std::optional<terminals>& example, symbol t, bool unmet) {
        const std::size_t ways = searched.size();
        counterexample out;
        bothSought = false;
        out.ends.assign(ways, unmet ? wayEnd::unmet : wayEnd::unsought);
        out.sentences.resize(ways);
        out.alsoWithout.resize(ways);
        if (unmet)
            return out;
        std::vector<std::vector<terminals>> turnedDown(ways);
        const auto judge = [&](std::size_t way, const sentence& s) {
            if (out.sentences[way] || std::find(turnedDown[way].begin(), turnedDown[way].end(),
                                                s.text) != turnedDown[way].end())
                return conflictParse::take::reject;
            if (!needs(parse, searched, way, s, out)) {
                turnedDown[way].push_back(s.text);
                if (!out.alsoWithout[way])
                    out.alsoWithout[way] = s.text;
                return missingOf(searched, out).empty() ? conflictParse::take::enough
                                                        : conflictParse::take::reject;
            }
            out.sentences[way] = s;
            out.ends[way] = wayEnd::found;
            return missingOf(searched, out).empty() ? conflictParse::take::enough
                                                    : conflictParse::take::keep;
        };
        terminals prefix = example.value_or(terminals{});
        if (t != lexer::termEnd && !prefix.empty())
            prefix.pop_back();
        struct stage {
            std::size_t cap;
            const terminals* after;
        };
        std::vector<stage> stages{{quickSearch, nullptr}};
        if (example)
            stages.push_back({sentenceBudget, &prefix});
        stages.push_back({sentenceBudget, nullptr});
        for (const stage& now : stages) {
            const std::vector<std::size_t> missing = missingOf(searched, out);
            if (missing.empty() || budget == 0)
                break;
            std::vector<bool> wanted(ways, false);
            for (const std::size_t i : missing)
                wanted[i] = true;
            const conflictParse::found f = within(now.cap, [&](std::size_t& allowed) {
                return parse.needing(wanted, allowed, now.after, judge);
            });
            for (const std::size_t i : missing) {
                if (out.sentences[i])
                    continue;
                // A search of every text that ended before its bound and
                // gave nothing up found all there is: that no parse meets
                // the cell, or that none takes the way, unless it turned
                // sentences down, whose like it may not have tried.
                const bool exhausted = !f.bounded && now.after == nullptr && !f.cut;
                out.ends[i] = !exhausted              ? wayEnd::bounded
                              : !f.met                ? wayEnd::unmet
                              : turnedDown[i].empty() ? wayEnd::none
                                                      : wayEnd::bounded;
            }
            if (!f.bounded && now.after == nullptr)
                break;
        }
        // Where sentences were turned down, a search that merges the parses
        // of different texts may have dropped the one that needs the way:
        // trying each text apart finds it, or, ending, proves there is none.
        for (const std::size_t i : missingOf(searched, out)) {
            if (out.ends[i] != wayEnd::bounded || turnedDown[i].empty() || budget == 0)
                continue;
            std::vector<bool> wanted(ways, false);
            wanted[i] = true;
            const conflictParse::found f = within(sentenceBudget, [&](std::size_t& allowed) {
                return parse.needing(wanted, allowed, nullptr, judge, true);
            });
            if (out.sentences[i])
                out.ends[i] = out.ends[i] == wayEnd::ambiguous ? wayEnd::ambiguous : wayEnd::found;
            else if (!f.bounded && !f.cut)
                out.ends[i] = wayEnd::none;
        }
        sharedOnes(parse, searched, out);
        for (const terminals& text : out.togetherTexts)
            remember(text);
        return out;
    }

    // Whether every parse of a sentence that takes the way takes it: no
    // parse of it goes without. Where one does, the other ways that parse it
    // from the same meeting are found and put together. An unambiguous
    // grammar has one parse a sentence.
    bool needs(const conflictParse& parse, const std::vector<bool>& searched, std::size_t way,
               const sentence& s, counterexample& out) {
        if (!mayBeAmbiguous())
            return true;
        if (parse.avoiding(s.text, way, budget) == conflictParse::answer::no)
            return true;
        if (!proven)
            (void)together(parse, searched, way, s.text, out);
        return false;
    }

    // The ways that parse a text with way from the same meeting, found by
    // a parse of both at once: a group, each given the text and its tree.
    bool together(const conflictParse& parse, const std::vector<bool>& searched, std::size_t way,
                  const terminals& text, counterexample& out) {
        std::vector<std::size_t> group{way};
        std::vector<std::optional<sentence>> parsedSo(searched.size());
        for (std::size_t j = 0; j < searched.size(); ++j) {
            if (j == way || !searched[j])
                continue;
            const auto both = within(bothWaysBudget, [&](std::size_t& pairs) {
                return parse.bothWays(way, j, 0, pairs, &text);
            });
            if (both) {
                group.push_back(j);
                if (!parsedSo[way])
                    parsedSo[way] = both->first;
                parsedSo[j] = both->second;
            }
        }
        if (group.size() < 2)
            return false;
        std::sort(group.begin(), group.end());
        if (std::find(out.together.begin(), out.together.end(), group) != out.together.end())
            return true;
        out.together.push_back(group);
        out.togetherTexts.push_back(text);
        out.ambiguous = true;
        // One sentence parsed both ways shows the conflict best: it stands
        // for each of them, in place of one that needs the way alone.
        for (const std::size_t m : group) {
            if (out.ends[m] == wayEnd::ambiguous)
                continue;
            out.sentences[m] = std::move(parsedSo[m]);
            out.ends[m] = wayEnd::ambiguous;
        }
        return true;
    }

    // The few shortest sentences found parsed two ways, for the conflicts
    // after to try.
    void remember(const terminals& text) {
        if (std::find(ambiguousTexts.begin(), ambiguousTexts.end(), text) != ambiguousTexts.end())
            return;
        ambiguousTexts.push_back(text);
        std::stable_sort(
            ambiguousTexts.begin(), ambiguousTexts.end(),
            [](const terminals& x, const terminals& y) { return x.size() < y.size(); });
        if (ambiguousTexts.size() > ambiguousKept)
            ambiguousTexts.pop_back();
    }

    // Where the cell may be ambiguous: one sentence parsed two ways from
    // one meeting, tried among those found here and at other conflicts,
    // then sought, no longer than a few lexemes past the longest found.
    void sharedOnes(const conflictParse& parse, const std::vector<bool>& searched,
                    counterexample& out) {
        if (proven)
            return;
        std::vector<terminals> tried;
        for (const auto& s : out.sentences)
            if (s)
                tried.push_back(s->text);
        tried.insert(tried.end(), ambiguousTexts.begin(), ambiguousTexts.end());
        for (const terminals& text : tried)
            for (std::size_t i = 0; i < searched.size() && !out.ambiguous; ++i)
                if (searched[i])
                    (void)together(parse, searched, i, text, out);
        if (out.ambiguous || budget == 0)
            return;
        std::size_t longest = 0;
        for (const auto& s : out.sentences)
            if (s)
                longest = std::max(longest, s->text.size());
        bothSought = true;
        bothLongest =
            std::min(static_cast<std::int32_t>(longest) + bothWaysLonger, maxExampleLexemes);
        std::size_t pairs = std::min(budget, bothWaysBudget);
        const std::size_t had = pairs;
        for (std::size_t i = 0; i < searched.size() && !out.ambiguous; ++i)
            for (std::size_t j = i + 1; j < searched.size() && !out.ambiguous; ++j)
                if (searched[i] && searched[j])
                    if (const auto both = parse.bothWays(i, j, bothLongest, pairs))
                        (void)together(parse, searched, i, both->first.text, out);
        spend(had - pairs);
    }

    // What a search took from a share of the bound, out of what is left:
    // the sentences it checked as it went took theirs already.
    void spend(std::size_t taken) { budget -= std::min(budget, taken); }

    // A search given at most cap of what is left of the bound, as the
    // budget it counts down, and charged what it took.
    template <class searchT>
    std::invoke_result_t<const searchT&, std::size_t&> within(std::size_t cap,
                                                              const searchT& search) {
        std::size_t allowed = std::min(budget, cap);
        const std::size_t had = allowed;
        auto out = search(allowed);
        spend(had - allowed);
        return out;
    }

    // The ways searched for that have no sentence yet.
    static std::vector<std::size_t> missingOf(const std::vector<bool>& searched,
                                              const counterexample& out) {
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < searched.size(); ++i)
            if (searched[i] && !out.sentences[i])
                missing.push_back(i);
        return missing;
    }

    // What is said of the ways: each sentence parsed several ways, and
    // each way searched for that has none, with how its search ended.
    std::vector<whyPart> wayParts(const counterexample& out,
                                  const std::vector<bool>& searched = {}) const {
        std::vector<whyPart> parts;
        for (std::size_t k = 0; k < out.together.size(); ++k)
            parts.emplace_back(said::parsedBothWays{k});
        if (!out.ends.empty() && out.ends[0] == wayEnd::unmet)
            return {said::unmet{}};
        for (std::size_t i = 0; i < out.ends.size(); ++i) {
            if (out.sentences[i] || (!searched.empty() && !searched[i]))
                continue;
            switch (out.ends[i]) {
            case wayEnd::none:
                parts.emplace_back(said::noneNeeds{i});
                break;
            case wayEnd::bounded:
                parts.emplace_back(said::undecided{i});
                break;
            default:
                parts.emplace_back(said::boundSpent{i, bound});
            }
        }
        return parts;
    }

    unambiguousBy unambiguous() const {
        if (!mayBeAmbiguous())
            return unambiguousBy::lr1Grammar;
        if (proven)
            return unambiguousBy::lr1State;
        return bothSought ? unambiguousBy::noneFound : unambiguousBy::notSought;
    }

    said::ll1OwnSentences ll1Own(const ll1Conflict& c) const {
        said::ll1OwnSentences out{unambiguous(), bothLongest, c.nonterminal, c.terminal, {}, {}};
        for (const std::size_t p : c.alternatives) {
            const seq<symbol>& rhs = g.productions[p].rhs;
            if (!rhs.empty() && rhs[0] == c.nonterminal)
                out.recursive.push_back(p);
            if (!rhs.empty() && rhs[0] == c.terminal)
                out.sharing.push_back(p);
        }
        return out;
    }

    // --- SLR(1)'s own reductions -----------------------------------------

    // The LALR(1) lookaheads of state k's items.
    const std::vector<termSet>& lalrItems(std::size_t k) const { return a.lalrAhead[k]; }

    // A reduction SLR(1) makes on t and LALR(1) does not: FOLLOW of the
    // production's left side holds t, its LALR(1) lookahead here does not.
    bool slrAlone(const cellConflict& c, std::size_t way) {
        if (c.actions[way].kind != actionKind::reduce || c.items[way].empty())
            return false;
        return !holds(lalrItems(c.state)[c.items[way][0]], c.terminal);
    }

    // complete: the reduction's item among state k's.
    said::followAlone followPart(std::size_t way, std::size_t k, symbol t, const action& x,
                                 std::size_t complete) {
        if (!reasonsMade)
            reasonsMade = reasonsOf(g);
        if (!lr0Ways)
            lr0Ways = pathsOf(g, a.props, a.lr0.states.size(),
                              [&](std::size_t s, symbol y) { return a.lr0.go(s, y); });
        const symbol lhs = g.productions[static_cast<std::size_t>(x.target)].lhs;
        const chain& c =
            reasonsMade->follow[static_cast<std::size_t>(lhs)][static_cast<std::size_t>(t)];
        const bool fromStart = c.empty() || c.back().first == 0;
        return {way,
                lhs,
                t,
                fromStart ? -1 : c.back().first,
                k,
                pathSymbols(*lr0Ways, k),
                lalrItems(k)[complete]};
    }

    // --- LALR(1)'s merged states -----------------------------------------

    void mergedPart(const cellConflict& c, counterexample& out, std::vector<whyPart>& parts) {
        if (!a.lr1.complete)
            return;
        std::vector<std::size_t> states;
        for (std::size_t m = 0; m < a.lr1.states.size(); ++m) {
            if (a.lr1.states[m].core != c.state)
                continue;
            if (a.lr1Table.cells.conflicts(m, c.terminal))
                return;
            states.push_back(m);
        }
        for (const std::size_t m : states) {
            std::vector<action> brings;
            for (const action& x : a.lr1Table.cells.at(m, c.terminal)) {
                const action same = onCores(a.lr1, x);
                if (std::find(c.actions.begin(), c.actions.end(), same) != c.actions.end())
                    brings.push_back(same);
            }
            if (brings.empty())
                continue;
            out.merged.push_back(m);
            out.reaching.push_back(reaching(m, c.terminal));
            out.brings.push_back(std::move(brings));
        }
        parts.emplace_back(said::merged{c.terminal});
    }

    // The shortest sentence found that the LR(1) parse accepts through
    // state m with t next.
    std::optional<terminals> reaching(std::size_t m, symbol t) {
        const conflictParse parse = conflictParse::lr(g, a.lr1Table.cells, m, t).workingIn(rooms);
        const conflictParse::found f = parse.needing(std::vector<bool>(parse.ways(), true), budget);
        std::optional<terminals> best;
        for (const auto& s : f.sentences)
            if (s && (!best || s->text.size() < best->size()))
                best = s->text;
        return best;
    }
};

}  // namespace

// The LR classes last to first, LR(1) first: its ambiguous sentences, found in its own states,
// serve the other tables' conflicts too. Each conflict in turn takes an equal share of what the
// bound has left, and what one leaves is there for those after it: none goes without.
explanations explainConflicts(const analysis& a, std::size_t bound) {
    explainer e(a, bound);
    explanations out;
    out.ll1.resize(a.ll1.size());
    for (const lrClassRow& row : lrClasses)
        out.lr[static_cast<std::size_t>(row.of)].resize((a.*row.table).conflicts.size());
    const auto sought = [](const auto& c) { return c.why != missing::unexplained; };
    const auto count = [&](const auto& conflicts) {
        return static_cast<std::size_t>(std::count_if(conflicts.begin(), conflicts.end(), sought));
    };
    std::size_t left = std::accumulate(lrClasses.begin(), lrClasses.end(), count(a.ll1),
                                       [&](std::size_t sum, const lrClassRow& row) {
                                           return sum + count((a.*row.table).conflicts);
                                       });
    const auto next = [&](const auto& c, counterexample& to, const auto& explainOne) {
        if (!sought(c))
            return;
        e.share(left--);
        to = e.withinShare(explainOne);
        to.sought = true;
    };
    for (auto row = lrClasses.rbegin(); row != lrClasses.rend(); ++row) {
        const std::vector<cellConflict>& conflicts = (a.*row->table).conflicts;
        for (std::size_t k = 0; k < conflicts.size(); ++k)
            next(conflicts[k], out.lr[static_cast<std::size_t>(row->of)][k],
                 [&] { return e.of(row->of, conflicts[k]); });
    }
    for (std::size_t k = 0; k < a.ll1.size(); ++k)
        next(a.ll1[k], out.ll1[k], [&] { return e.of(a.ll1[k]); });
    out.spent = e.spent();
    return out;
}

}  // namespace grammar
