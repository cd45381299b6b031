#include "exprlab/transform.h"

#include "exprtrace/jsonline.h"

#include "grammar/limits.h"
#include "grammar/notation/errors.h"
#include "grammar/notation/reader.h"
#include "grammar/sets/properties.h"
#include "grammar/sets/sets.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace exprlab {

namespace {

// A symbol of the rules being transformed: a nonterminal's index, or minus
// a terminal's code (the end, code 0, stands on no right side).
using sym = int;
using alternative = std::vector<sym>;

struct rules {
    const grammar::grammar* read = nullptr;  // whose terminals these are
    std::vector<std::string> terminals;      // as the notation writes each, by code
    std::vector<std::string> names;
    std::vector<std::string> notes;  // per nonterminal: the step that made or changed its rule
    std::vector<std::vector<alternative>> alts;
    int start = 0;
    std::string declarations;  // the precedence lines, as read
};

struct refusal {
    std::string line;
};

rules rulesOf(const grammar::grammar& g) {
    rules r;
    r.read = &g;
    for (grammar::symbol t = 0; t < g.terminalCount(); ++t)
        r.terminals.emplace_back(g.notationOf(t));
    for (grammar::symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        r.names.emplace_back(g.nameOf(n));
        r.notes.emplace_back();
        r.alts.emplace_back();
    }
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        const grammar::production& prod = g.productions[p];
        alternative a(prod.rhs.size());
        std::transform(prod.rhs.begin(), prod.rhs.end(), a.begin(), [&](grammar::symbol s) {
            return g.isTerminal(s) ? -s : s - g.augmented() - 1;
        });
        r.alts[static_cast<std::size_t>(prod.lhs - g.augmented() - 1)].push_back(a);
    }
    r.start = g.start() - g.augmented() - 1;
    std::int32_t top = 0;
    for (const grammar::precedence& p : g.declared)
        top = std::max(top, p.level);
    for (std::int32_t level = 1; level <= top; ++level) {
        std::string line;
        for (grammar::symbol t = 0; t < g.terminalCount(); ++t) {
            const grammar::precedence p = g.precedenceOf(t);
            if (p.level != level)
                continue;
            if (line.empty())
                line = p.assoc == grammar::associativity::left    ? "%left"
                       : p.assoc == grammar::associativity::right ? "%right"
                                                                  : "%nonassoc";
            line += " " + r.terminals[static_cast<std::size_t>(t)];
        }
        if (!line.empty())
            r.declarations += line + "\n";
    }
    return r;
}

std::size_t productionCount(const rules& r) {
    return std::accumulate(r.alts.begin(), r.alts.end(), std::size_t{0},
                           [](std::size_t n, const auto& a) { return n + a.size(); });
}

std::size_t at(sym s) {
    return static_cast<std::size_t>(s);
}

std::string written(const rules& r, const alternative& a) {
    if (a.empty())
        return "empty";
    std::string out;
    for (const sym s : a)
        out += (out.empty() ? "" : " ") + (s < 0 ? r.terminals[at(-s)] : r.names[at(s)]);
    return out;
}

std::string ruleText(const rules& r, std::size_t n) {
    std::string out = r.names[n] + " ->";
    for (std::size_t k = 0; k < r.alts[n].size(); ++k)
        out += (k == 0 ? " " : " | ") + written(r, r.alts[n][k]);
    return out;
}

// "E's alternatives"; of a name that ends in a prime, which the possessive
// would run into, "the alternatives of E'".
std::string whose(const std::string& name, const std::string& noun) {
    return name.back() == '\'' ? "the " + noun + " of " + name : name + "'s " + noun;
}

// A name for a nonterminal made from another: E', E'', never one in use.
std::string fresh(const rules& r, const std::string& from) {
    std::string name = from + "'";
    while (std::find(r.names.begin(), r.names.end(), name) != r.names.end())
        name += "'";
    return name;
}

int added(rules& r, const std::string& name, std::string note) {
    r.names.push_back(name);
    r.notes.push_back(std::move(note));
    r.alts.emplace_back();
    return static_cast<int>(r.names.size() - 1);
}

void dedupe(std::vector<alternative>& alts) {
    std::vector<alternative> out;
    for (alternative& a : alts)
        if (std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(std::move(a));
    alts = std::move(out);
}

// Keeps the nonterminals marked, the start first among them as before, and
// drops every alternative that uses one dropped.
void keepOnly(rules& r, const std::vector<bool>& keep) {
    std::vector<int> to(r.names.size(), -1);
    rules out{r.read, r.terminals, {}, {}, {}, 0, r.declarations};
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (keep[n]) {
            to[n] = static_cast<int>(out.names.size());
            out.names.push_back(r.names[n]);
            out.notes.push_back(r.notes[n]);
            out.alts.emplace_back();
        }
    for (std::size_t n = 0; n < r.names.size(); ++n) {
        if (!keep[n])
            continue;
        for (const alternative& a : r.alts[n]) {
            if (std::any_of(a.begin(), a.end(), [&](sym s) { return s >= 0 && to[at(s)] < 0; }))
                continue;
            alternative moved(a.size());
            std::transform(a.begin(), a.end(), moved.begin(),
                           [&](sym s) { return s < 0 ? s : to[at(s)]; });
            out.alts[at(to[n])].push_back(moved);
        }
    }
    out.start = to[at(r.start)];
    r = std::move(out);
}

// The rules as a grammar of the lab's, its terminals the grammar read's, so
// that the sets and the properties the analysis works out answer for them
// too.
grammar::grammar grammarOf(const rules& r) {
    const grammar::grammar& read = *r.read;
    grammar::grammar g;
    g.wordChars = read.wordChars;
    g.terminals = read.terminals;
    g.declared = read.declared;
    const auto name = [&](std::string_view text) {
        g.names.push_back({g.nameChars.size(), text.size(), 0});
        for (const char c : text)
            g.nameChars.push_back(c);
    };
    name(read.nameOf(read.augmented()));
    for (const std::string& n : r.names)
        name(n);
    const grammar::symbol first = read.augmented() + 1;  // the rules' nonterminal 0
    g.productions.push_back({read.augmented(), {first + r.start}, 0});
    for (std::size_t n = 0; n < r.names.size(); ++n)
        for (const alternative& a : r.alts[n]) {
            grammar::production p{first + static_cast<grammar::symbol>(n), {}, 0};
            for (const sym s : a)
                p.rhs.push_back(s < 0 ? -s : first + s);
            g.productions.push_back(p);
        }
    return g;
}

// Per nonterminal of the rules, what holds of its symbol in their grammar.
template <class perSymbol> std::vector<bool> ofRules(const rules& r, const perSymbol& holds) {
    std::vector<bool> out(r.names.size());
    const std::size_t first = static_cast<std::size_t>(r.read->augmented()) + 1;
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = holds[first + n];
    return out;
}

std::vector<bool> nullable(const rules& r) {
    return ofRules(r, grammar::setsOf(grammarOf(r)).nullable);
}

grammar::properties propertiesOf(const rules& r) {
    const grammar::grammar g = grammarOf(r);
    return grammar::propertiesOf(g, grammar::setsOf(g));
}

std::vector<bool> productive(const rules& r) {
    return ofRules(r, propertiesOf(r).productive);
}

std::vector<bool> reachable(const rules& r) {
    return ofRules(r, propertiesOf(r).reachable);
}

std::string joinedNames(const rules& r, const std::vector<std::size_t>& which) {
    std::string out;
    for (std::size_t k = 0; k < which.size(); ++k)
        out += (k == 0 ? "" : k + 1 == which.size() ? " and " : ", ") + r.names[which[k]];
    return out;
}

// The steps, each given the productions it changed: what the rules hold
// when it is logged, against what they held at the step before. A step is
// logged once its change is made; what a tidying after it changes is its
// too.
class stepLog {
  public:
    explicit stepLog(rules r) : last(std::move(r)) {}

    void took(const rules& r, transformStep s) {
        steps.push_back(std::move(s));
        settle(r);
    }

    // What changed since the last step logged, put to it: a production it
    // added that is gone again was never its, nor one it removed that is
    // back.
    void settle(const rules& r) {
        if (!steps.empty()) {
            transformStep& s = steps.back();
            const std::vector<std::string> was = changedOf(last, r);
            const std::vector<std::string> is = changedOf(r, last);
            const std::unordered_set<std::string> wasSet(was.begin(), was.end());
            const std::unordered_set<std::string> isSet(is.begin(), is.end());
            for (const std::string& p : was)
                if (!isSet.contains(p) && !unsaid(s.added, p))
                    s.removed.push_back(p);
            for (const std::string& p : is)
                if (!wasSet.contains(p) && !unsaid(s.removed, p))
                    s.added.push_back(p);
        }
        last = r;
    }

    std::vector<transformStep> steps;

  private:
    rules last;

    // The productions of r, each once, in the grammar's order, of the
    // nonterminals whose alternatives other does not hold alike. Where no
    // nonterminal went, those there were keep their numbers, and one whose
    // alternatives are the same is the same; a big grammar changes a rule
    // or two a step.
    static std::vector<std::string> changedOf(const rules& r, const rules& other) {
        const std::size_t common = std::min(r.names.size(), other.names.size());
        bool numbered = true;
        for (std::size_t n = 0; numbered && n < common; ++n)
            numbered = r.names[n] == other.names[n];
        std::vector<std::string> out;
        std::unordered_set<std::string> seen;
        for (std::size_t n = 0; n < r.names.size(); ++n) {
            if (numbered && n < common && r.alts[n] == other.alts[n])
                continue;
            for (const alternative& a : r.alts[n])
                if (std::string p = r.names[n] + " -> " + written(r, a); seen.insert(p).second)
                    out.push_back(std::move(p));
        }
        return out;
    }

    // Takes p out of a step's list, where it is there.
    static bool unsaid(std::vector<std::string>& list, const std::string& p) {
        const auto found = std::find(list.begin(), list.end(), p);
        if (found == list.end())
            return false;
        list.erase(found);
        return true;
    }
};

// --- useless symbols -----------------------------------------------------

std::vector<std::size_t> unmarked(const std::vector<bool>& marks) {
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n < marks.size(); ++n)
        if (!marks[n])
            out.push_back(n);
    return out;
}

void dropUseless(rules& r, stepLog& log) {
    const std::vector<bool> makes = productive(r);
    if (!makes[at(r.start)])
        throw refusal{"the start symbol " + r.names[at(r.start)] +
                      " derives no text, so no grammar of the same language has one"};
    std::vector<std::size_t> gone = unmarked(makes);
    const std::string unproductive = joinedNames(r, gone);
    keepOnly(r, makes);
    if (!gone.empty())
        log.took(r, {"unproductive",
                     unproductive,
                     "removed " + unproductive + ", which derive" + (gone.size() == 1 ? "s" : "") +
                         " no text, and every production that uses " +
                         (gone.size() == 1 ? "it" : "them"),
                     {},
                     {}});
    const std::vector<bool> reached = reachable(r);
    gone = unmarked(reached);
    const std::string unreachable = joinedNames(r, gone);
    keepOnly(r, reached);
    if (!gone.empty())
        log.took(r, {"unreachable",
                     unreachable,
                     "removed " + unreachable + ", which the start no longer reaches",
                     {},
                     {}});
}

// A nonterminal left without productions derives nothing: it goes, with
// every production that uses it; so does a nonterminal a step made that
// nothing reaches any more.
void tidy(rules& r) {
    for (bool dropped = true; dropped;) {
        std::vector<bool> keep(r.names.size(), true);
        dropped = false;
        for (std::size_t n = 0; n < r.names.size(); ++n)
            if (r.alts[n].empty()) {
                if (static_cast<int>(n) == r.start)
                    throw refusal{"the start symbol " + r.names[n] + " derives no text"};
                keep[n] = false;
                dropped = true;
            }
        if (dropped)
            keepOnly(r, keep);
    }
}

// --- empty productions ---------------------------------------------------

void checkSize(const rules& r, std::size_t more = 0) {
    if (productionCount(r) + more > grammar::workingProductions)
        throw refusal{"the result would pass " + std::to_string(grammar::workingProductions) +
                      " productions on the way, far more than a grammar may have"};
}

void withoutEmpty(rules& r, stepLog& log) {
    const std::vector<bool> empty = nullable(r);
    std::vector<std::vector<alternative>> alts(r.names.size());
    std::size_t made = 0;
    for (std::size_t n = 0; n < r.names.size(); ++n) {
        for (const alternative& a : r.alts[n]) {
            std::vector<std::size_t> optional;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] >= 0 && empty[at(a[i])])
                    optional.push_back(i);
            if (optional.size() > 12 ||
                made + (std::size_t{1} << optional.size()) > grammar::workingProductions)
                throw refusal{"removing the empty productions would make more than " +
                              std::to_string(grammar::workingProductions) + " productions"};
            for (std::size_t mask = 0; mask < (std::size_t{1} << optional.size()); ++mask) {
                alternative kept;
                std::size_t k = 0;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    const bool isOptional = k < optional.size() && optional[k] == i;
                    if (!isOptional || (mask & (std::size_t{1} << k)) == 0)
                        kept.push_back(a[i]);
                    k += isOptional ? 1 : 0;
                }
                if (!kept.empty()) {
                    alts[n].push_back(kept);
                    ++made;
                }
            }
        }
        dedupe(alts[n]);
        if (alts[n] != r.alts[n])
            r.notes[n] = "made without empty productions";
    }
    r.alts = std::move(alts);
    std::vector<std::size_t> which;
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (empty[n])
            which.push_back(n);
    log.took(r, {"empty",
                 joinedNames(r, which),
                 "removed the empty productions: each use of " + joinedNames(r, which) +
                     ", which derive" + (which.size() == 1 ? "s" : "") +
                     " the empty text, became optional",
                 {},
                 {}});
    if (empty[at(r.start)]) {
        const std::string old = r.names[at(r.start)];
        const int s = added(r, fresh(r, old), "a new start keeps the empty text in the language");
        r.alts[at(s)] = {{r.start}, {}};
        r.start = s;
        log.took(r, {"start",
                     r.names[at(s)],
                     "a new start " + r.names[at(s)] + " -> " + old +
                         " | empty keeps the empty text, which " + old + " derived",
                     {},
                     {}});
    }
    tidy(r);
    log.settle(r);
}

// --- unit cycles ---------------------------------------------------------

std::vector<std::vector<bool>> closure(std::vector<std::vector<bool>> reach) {
    const std::size_t n = reach.size();
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            if (reach[i][k])
                for (std::size_t j = 0; j < n; ++j)
                    if (reach[k][j])
                        reach[i][j] = true;
    return reach;
}

// Each alternative that is a nonterminal's own name alone goes, and each
// repeated one.
void withoutSelfUnits(rules& r) {
    for (std::size_t n = 0; n < r.alts.size(); ++n) {
        auto& alts = r.alts[n];
        alts.erase(std::remove(alts.begin(), alts.end(), alternative{static_cast<sym>(n)}),
                   alts.end());
        dedupe(alts);
    }
}

// Nonterminals that derive each other by unit productions alone derive the
// same texts: each cycle becomes its first member, one member a step.
void withoutUnitCycles(rules& r, stepLog& log) {
    const std::size_t count = r.names.size();
    std::vector<std::vector<bool>> unit(count, std::vector<bool>(count, false));
    for (std::size_t n = 0; n < count; ++n)
        for (const alternative& a : r.alts[n])
            if (a.size() == 1 && a[0] >= 0)
                unit[n][at(a[0])] = true;
    const std::vector<std::vector<bool>> reach = closure(unit);
    std::vector<int> into(count, -1);
    for (std::size_t n = 0; n < count; ++n)
        for (std::size_t m = 0; m < n && into[n] < 0; ++m)
            if (reach[n][m] && reach[m][n])
                into[n] = into[m] >= 0 ? into[m] : static_cast<int>(m);
    std::vector<bool> keep(count, true);
    for (std::size_t n = 0; n < count; ++n) {
        if (into[n] < 0)
            continue;
        keep[n] = false;
        const std::size_t m = at(into[n]);
        r.alts[m].insert(r.alts[m].end(), r.alts[n].begin(), r.alts[n].end());
        r.alts[n].clear();
        r.notes[m] = "the unit cycle through " + r.names[m] + " merged into it";
        for (auto& alts : r.alts)
            for (alternative& a : alts)
                std::replace(a.begin(), a.end(), static_cast<sym>(n), static_cast<sym>(m));
        withoutSelfUnits(r);
        log.took(r, {"unit",
                     r.names[n],
                     r.names[m] + " and " + r.names[n] +
                         " derive each other by unit productions alone: " + r.names[n] +
                         " became " + r.names[m],
                     {},
                     {}});
    }
    withoutSelfUnits(r);
    if (r.start >= 0 && into[at(r.start)] >= 0)
        r.start = into[at(r.start)];
    keepOnly(r, keep);
    log.settle(r);
}

// --- left recursion ------------------------------------------------------

// A -> B whenever B can begin A's text: behind a nullable prefix too.
std::vector<std::vector<bool>> leftCorners(const rules& r, bool throughEmpty) {
    const std::vector<bool> empty = throughEmpty ? nullable(r) : std::vector<bool>(r.names.size());
    std::vector<std::vector<bool>> edge(r.names.size(), std::vector<bool>(r.names.size(), false));
    for (std::size_t n = 0; n < r.names.size(); ++n)
        for (const alternative& a : r.alts[n])
            for (const sym s : a) {
                if (s < 0)
                    break;
                edge[n][at(s)] = true;
                if (!empty[at(s)])
                    break;
            }
    return closure(edge);
}

bool leftRecursive(const rules& r) {
    const auto reach = leftCorners(r, true);
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (reach[n][n])
            return true;
    return false;
}

void direct(rules& r, std::size_t n, stepLog& log) {
    const std::string name = r.names[n];
    // A -> A derives nothing A does not: it goes first, a step of its own.
    const alternative itself{static_cast<sym>(n)};
    std::vector<alternative>& alts = r.alts[n];
    if (std::find(alts.begin(), alts.end(), itself) != alts.end()) {
        alts.erase(std::remove(alts.begin(), alts.end(), itself), alts.end());
        log.took(r, {"direct",
                     name,
                     name + " -> " + name + " removed: it derives nothing " + name +
                         " does not derive without it",
                     {},
                     {}});
    }
    std::vector<alternative> recursive;
    std::vector<alternative> others;
    for (alternative& a : r.alts[n]) {
        if (!a.empty() && a[0] == static_cast<sym>(n))
            recursive.emplace_back(a.begin() + 1, a.end());
        else
            others.push_back(std::move(a));
    }
    if (recursive.empty()) {
        r.alts[n] = std::move(others);
        return;
    }
    const int tail = added(r, fresh(r, name), "");
    for (alternative& a : others)
        a.push_back(tail);
    for (alternative& a : recursive)
        a.push_back(tail);
    recursive.emplace_back();
    r.alts[n] = std::move(others);
    r.alts[at(tail)] = std::move(recursive);
    r.notes[n] = "left recursion of " + name + " removed: " + r.names[at(tail)] +
                 " repeats what followed it";
    r.notes[at(tail)] = "what followed " + name + " at the front of " + name + ", repeated";
    log.took(r, {"direct",
                 name,
                 whose(name, "left recursion") + " removed: " + name + " -> " + name +
                     " ... became " + r.names[at(tail)] + ", which repeats what followed " + name,
                 {},
                 {}});
    checkSize(r);
}

// The textbook's order: each nonterminal of a left-recursive cycle in turn
// takes the productions of those before it in the cycle in place of their
// name at its front, then loses its direct left recursion.
void withoutLeftRecursion(rules& r, stepLog& log) {
    const auto reach = leftCorners(r, false);
    const std::size_t count = r.names.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!(reach[i][j] && reach[j][i]))
                continue;
            std::vector<alternative> alts;
            bool substituted = false;
            for (const alternative& a : r.alts[i]) {
                if (a.empty() || a[0] != static_cast<sym>(j)) {
                    alts.push_back(a);
                    continue;
                }
                substituted = true;
                for (const alternative& d : r.alts[j]) {
                    alternative joined = d;
                    joined.insert(joined.end(), a.begin() + 1, a.end());
                    alts.push_back(joined);
                }
            }
            if (!substituted)
                continue;
            dedupe(alts);
            r.alts[i] = std::move(alts);
            r.notes[i] = whose(r.names[j], "productions") + " put in place of " + r.names[j] +
                         " at its front";
            log.took(r, {"substitute",
                         r.names[i],
                         whose(r.names[j], "productions") + " put in place of " + r.names[j] +
                             " at the front of " + whose(r.names[i], "productions"),
                         {},
                         {}});
            checkSize(r);
        }
        if (reach[i][i])
            direct(r, i, log);
    }
    tidy(r);
    log.settle(r);
}

// --- left factoring ------------------------------------------------------

void leftFactor(rules& r, stepLog& log) {
    for (std::size_t n = 0; n < r.names.size(); ++n) {
        for (bool again = true; again;) {
            again = false;
            dedupe(r.alts[n]);
            auto& alts = r.alts[n];
            for (std::size_t k = 0; !again && k < alts.size(); ++k) {
                if (alts[k].empty())
                    continue;
                std::vector<std::size_t> group{k};
                for (std::size_t m = k + 1; m < alts.size(); ++m)
                    if (!alts[m].empty() && alts[m][0] == alts[k][0])
                        group.push_back(m);
                if (group.size() < 2)
                    continue;
                std::size_t common = alts[k].size();
                for (const std::size_t m : group)
                    common = std::min(common, static_cast<std::size_t>(
                                                  std::mismatch(alts[k].begin(), alts[k].end(),
                                                                alts[m].begin(), alts[m].end())
                                                      .first -
                                                  alts[k].begin()));
                const alternative prefix(alts[k].begin(),
                                         alts[k].begin() + static_cast<std::ptrdiff_t>(common));
                const std::string name = r.names[n];
                const int tail = added(r, fresh(r, name), "");
                std::vector<alternative> rest;
                std::vector<alternative> kept;
                for (std::size_t m = 0; m < r.alts[n].size(); ++m) {
                    const alternative& a = r.alts[n][m];
                    if (std::find(group.begin(), group.end(), m) == group.end()) {
                        kept.push_back(a);
                        continue;
                    }
                    rest.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(common), a.end());
                    if (m == k) {
                        alternative shared = prefix;
                        shared.push_back(tail);
                        kept.push_back(shared);
                    }
                }
                // The empty rest last: where both a longer rest and none
                // can follow, a descent that takes a cell's first production
                // takes the longer one, as the books settle the dangling else.
                std::stable_partition(rest.begin(), rest.end(),
                                      [](const alternative& a) { return !a.empty(); });
                r.alts[n] = std::move(kept);
                r.alts[at(tail)] = std::move(rest);
                r.notes[n] = "left-factored: " + r.names[at(tail)] + " takes what follows " +
                             written(r, prefix);
                r.notes[at(tail)] = "what followed " + written(r, prefix) + " in " + name;
                log.took(r,
                         {"factor",
                          name,
                          whose(name, "alternatives") + " that begin with " + written(r, prefix) +
                              " share it; " + r.names[at(tail)] + " takes what follows",
                          {},
                          {}});
                checkSize(r);
                again = true;
            }
        }
    }
}

// --- the result ----------------------------------------------------------

// The terminals no rule uses any more, declared so that the lexer still
// knows them: without "b" among its words, the text b would lex as an
// identifier and the grammar accept what it refused.
std::string tokensLine(const rules& r) {
    std::vector<bool> used(r.terminals.size(), false);
    for (const auto& alts : r.alts)
        for (const alternative& a : alts)
            for (const sym s : a)
                if (s < 0)
                    used[at(-s)] = true;
    std::string line;
    for (std::size_t t = 1; t < r.terminals.size(); ++t)
        if (!used[t])
            line += " " + r.terminals[t];
    return line.empty() ? "" : "%token" + line + "\n";
}

std::string notationOf(const rules& r, transformation t, const std::vector<transformStep>& steps,
                       const std::string& unchanged) {
    const char* title = t == transformation::leftRecursion ? "left recursion removed"
                        : t == transformation::leftFactor  ? "left-factored"
                                                           : "useless symbols removed";
    std::string out = unchanged.empty() ? std::string("# ") + title + "\n"
                                        : "# nothing to change: " + unchanged + "\n";
    for (const transformStep& s : steps)
        out += "#   " + s.text + "\n";
    out += tokensLine(r) + r.declarations;
    std::vector<std::size_t> order{at(r.start)};
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (static_cast<int>(n) != r.start)
            order.push_back(n);
    for (const std::size_t n : order) {
        if (!r.notes[n].empty())
            out += "# " + r.notes[n] + "\n";
        out += ruleText(r, n) + "\n";
    }
    return out;
}

std::string noChange(transformation t) {
    switch (t) {
    case transformation::leftRecursion:
        return "no nonterminal is left-recursive";
    case transformation::leftFactor:
        return "no two different alternatives of a nonterminal begin with the same symbol";
    case transformation::useless:
        break;
    }
    return "every nonterminal derives text and the start reaches it";
}

void apply(rules& r, transformation t, stepLog& log) {
    switch (t) {
    case transformation::useless:
        dropUseless(r, log);
        return;
    case transformation::leftFactor:
        leftFactor(r, log);
        return;
    case transformation::leftRecursion:
        break;
    }
    if (!leftRecursive(r))
        return;
    // As the textbook does where nothing stands in the way; where empty
    // productions hide a recursion or a unit cycle feeds one, they go first.
    const rules read = r;
    withoutLeftRecursion(r, log);
    if (!leftRecursive(r))
        return;
    r = read;
    log = stepLog(r);
    withoutEmpty(r, log);
    withoutUnitCycles(r, log);
    withoutLeftRecursion(r, log);
    if (leftRecursive(r))
        throw refusal{"a left recursion remains after the empty productions and the unit cycles "
                      "are gone"};
}

}  // namespace

std::optional<transformation> transformationNamed(std::string_view name) {
    if (name == "left-recursion")
        return transformation::leftRecursion;
    if (name == "left-factor")
        return transformation::leftFactor;
    if (name == "useless")
        return transformation::useless;
    return std::nullopt;
}

transformed transform(const grammar::grammar& g, transformation t) {
    transformed out;
    const rules read = rulesOf(g);
    rules r = read;
    stepLog log(r);
    try {
        apply(r, t, log);
    } catch (const refusal& no) {
        out.refused = no.line;
        return out;
    }
    out.steps = std::move(log.steps);
    // Where no step was taken the grammar is written as it was read, its
    // repeated alternatives with it.
    if (out.steps.empty()) {
        out.unchanged = noChange(t);
        r = read;
    }
    out.grammar = notationOf(r, t, out.steps, out.unchanged);
    // What the notation cannot hold is refused, never written.
    const grammar::readResult again = grammar::read(out.grammar);
    if (!again.ok()) {
        // Its line and column are the result's, which nobody sees: the limit alone.
        const std::string line = grammar::errorLine(again.error, out.grammar);
        const std::size_t said = line.find(": ");
        out.refused = "the result would pass a limit of the notation: " +
                      (said == std::string::npos ? line : line.substr(said + 2));
        out.grammar.clear();
        out.steps.clear();
    }
    return out;
}

std::string transformedJson(const transformed& t) {
    exprtrace::jsonLine j;
    j.object().key("transformed").object();
    if (!t.refused.empty()) {
        j.member("refused", t.refused);
        return j.done();
    }
    j.member("grammar", t.grammar);
    j.key("steps").array();
    for (const transformStep& s : t.steps) {
        j.object();
        j.member("step", s.step).member("nonterminal", s.nonterminal).member("text", s.text);
        j.member("removed", s.removed).member("added", s.added);
        j.close();
    }
    j.close();
    if (!t.unchanged.empty())
        j.member("unchanged", t.unchanged);
    return j.done();
}

}  // namespace exprlab
