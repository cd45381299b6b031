/*
 * Rewrites a grammar in one of the ways its table lists and gives the result as notation text with
 * the steps taken, or as JSON. The grammar is copied into a working set of rules, which the chosen
 * row's function changes in place while a step log records what it did. A refusal thrown by that
 * function becomes a result that carries the reason and no grammar. The finished text is then read
 * back with the notation's own reader, and what the reader rejects is refused too. The normal form
 * is also handed on as data, built from the same working rules as the text.
 */
#include "exprlab/transform.h"
#include "exprlab/transformrules.h"

#include "exprtrace/jsonline.h"

#include "grammar/limits.h"
#include "grammar/notation/errors.h"
#include "grammar/notation/reader.h"
#include "grammar/sets/properties.h"
#include "grammar/sets/sets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace exprlab::rulework {

namespace {

// Nonterminals that derive each other by unit productions alone derive the
// same texts: each cycle becomes its first member, one member a step.
void withoutUnitCycles(rules& r, stepLog& log) {
    const std::size_t count = r.names.size();
    // unit[n][m] says that n has an alternative made of the nonterminal m alone. Symbols from 0 up
    // are nonterminals and negative ones terminals, so E -> T counts and E -> "a" does not.
    std::vector<std::vector<bool>> unit(count, std::vector<bool>(count, false));
    for (std::size_t n = 0; n < count; ++n)
        for (const alternative& a : r.alts[n])
            if (a.size() == 1 && a[0] >= 0)
                unit[n][at(a[0])] = true;
    // After the closure, reach[n][m] and reach[m][n] together mean that n and m lie on one unit
    // cycle.
    const std::vector<std::vector<bool>> reach = closure(unit);
    // The member that n merges into, or -1 where n stays. m runs upward, so the first hit is the
    // lowest member of the cycle: for a cycle of 1, 3 and 4, both 3 and 4 get 1, and 1 keeps its
    // -1.
    std::vector<int> into(count, -1);
    for (std::size_t n = 0; n < count; ++n)
        for (std::size_t m = 0; m < n && into[n] < 0; ++m)
            if (reach[n][m] && reach[m][n])
                into[n] = into[m] >= 0 ? into[m] : static_cast<int>(m);
    std::vector<bool> keep(count, true);
    for (std::size_t n = 0; n < count; ++n) {
        if (into[n] < 0)
            continue;
        // The merged member is emptied but keeps its number until keepOnly runs after the loop, so
        // the indices in into and keep stay valid through all the merges.
        keep[n] = false;
        const std::size_t m = at(into[n]);
        r.alts[m].insert(r.alts[m].end(), r.alts[n].begin(), r.alts[n].end());
        r.alts[n].clear();
        r.notes[m] = "the unit cycle through " + r.names[m] + " merged into it";
        // Uses of n are renamed in the alternatives m has just taken over as well. A -> B | a with
        // B -> A | b first gives A -> A | a | A | b, and withoutSelfUnits leaves A -> a | b.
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
    // Needed again for rules without any merge, where the loop never got this far: an A -> A and
    // repeated alternatives go here.
    withoutSelfUnits(r);
    // The start has to follow its merge before keepOnly, which looks up the new number of r.start
    // and has none for a dropped nonterminal.
    if (r.start >= 0 && into[at(r.start)] >= 0)
        r.start = into[at(r.start)];
    keepOnly(r, keep);
    log.settle(r);
}

// --- left recursion ------------------------------------------------------

// A -> B whenever B can begin A's text: behind a nullable prefix too.
std::vector<std::vector<bool>> leftCorners(const rules& r, bool throughEmpty) {
    // Without throughEmpty no nonterminal counts as nullable, so an alternative gives an edge for
    // its first symbol at most.
    const std::vector<bool> empty = throughEmpty ? nullable(r) : std::vector<bool>(r.names.size());
    std::vector<std::vector<bool>> edge(r.names.size(), std::vector<bool>(r.names.size(), false));
    for (std::size_t n = 0; n < r.names.size(); ++n)
        for (const alternative& a : r.alts[n])
            for (const sym s : a) {
                // A terminal begins the text itself, so nothing behind it can be a left corner.
                if (s < 0)
                    break;
                edge[n][at(s)] = true;
                // The scan passes s only if s can vanish. With A nullable and B not, S -> A B C
                // gives edges from S to A and to B, but none to C.
                if (!empty[at(s)])
                    break;
            }
    return closure(edge);
}

// Counts recursion behind nullable prefixes too: with A nullable, N -> A N x is found although N
// is not its first symbol. withoutLeftRecursion looks at first symbols alone, so this wider test
// tells removeLeftRecursion whether that pass was enough.
bool leftRecursive(const rules& r) {
    const auto reach = leftCorners(r, true);
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (reach[n][n])
            return true;
    return false;
}

// Splits the alternatives of n by whether they begin with n, and moves the repetition into a new
// nonterminal. E -> E "+" T | T becomes E -> T E' with E' -> "+" T E' | empty. Where every
// alternative begins with n, none is left for n afterwards, and the tidy call in
// withoutLeftRecursion deals with that.
void direct(rules& r, std::size_t n, stepLog& log) {
    // A copy, because added appends to r.names and may move the strings.
    const std::string name = r.names[n];
    // A -> A derives nothing A does not: it goes first, a step of its own.
    const alternative itself{static_cast<sym>(n)};
    // Valid only until added grows r.alts; from there on the code goes through r.alts[n] again.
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
        // A -> A is gone by now, so what is left after cutting off the leading n has at least one
        // symbol. The tail therefore never gets an alternative that is just its own name.
        if (!a.empty() && a[0] == static_cast<sym>(n))
            recursive.emplace_back(a.begin() + 1, a.end());
        else
            others.push_back(std::move(a));
    }
    if (recursive.empty()) {
        // The loop above moved alternatives out of r.alts[n], so they have to go back even though
        // nothing was recursive.
        r.alts[n] = std::move(others);
        return;
    }
    const int tail = added(r, fresh(r, name), "");
    for (alternative& a : others)
        a.push_back(tail);
    for (alternative& a : recursive)
        a.push_back(tail);
    // Added after the tail was appended to the others, so it stays empty: it is the alternative
    // that ends the repetition.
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
    // Both the cycles and the count are fixed before the loops. The tails that direct appends have
    // numbers from count up, so they are not visited and need no entry in reach.
    const auto reach = leftCorners(r, false);
    const std::size_t count = r.names.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Substitution is confined to pairs on the same left-recursive cycle; other
            // nonterminals keep their alternatives as written.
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
                // Each alternative of j is put before the remainder of a. With S -> A a | b and A
                // -> S c | d, A becomes A a c | b c | d, which direct then turns into A -> b c A'
                // | d A' and A' -> a c A' | empty.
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
            // Substitution multiplies: three alternatives of i that begin with j and four of j can
            // make twelve. Checking after each one stops the growth early with a refusal.
            checkSize(r);
        }
        // The first member of a cycle may have no direct recursion at this point; direct then puts
        // its alternatives back as they were.
        if (reach[i][i])
            direct(r, i, log);
    }
    // A nonterminal whose alternatives were all recursive has none after direct. tidy drops it
    // with its uses, or refuses if it is the start.
    tidy(r);
    log.settle(r);
}

// --- left factoring ------------------------------------------------------

void leftFactor(rules& r, stepLog& log) {
    // The size is read anew each round, so the tails added in the loop get their turn and are
    // factored in the same way.
    for (std::size_t n = 0; n < r.names.size(); ++n) {
        for (bool again = true; again;) {
            again = false;
            // Repeated alternatives go first, or two equal ones would form a group that differs in
            // nothing.
            dedupe(r.alts[n]);
            // added may move r.alts and leave this reference dangling. After that call the code
            // uses r.alts[n], and the loop condition tests again before it would touch alts.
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
                // The length of the prefix that the whole group shares, at least 1 since its
                // members agree in the first symbol. For a b c, a b d and a e it goes from 3 to 2
                // to 1, so A becomes a A' with A' -> b c | b d | e; A' is factored on b when its
                // turn comes.
                std::size_t common = alts[k].size();
                for (const std::size_t m : group)
                    common = std::min(common, static_cast<std::size_t>(
                                                  std::mismatch(alts[k].begin(), alts[k].end(),
                                                                alts[m].begin(), alts[m].end())
                                                      .first -
                                                  alts[k].begin()));
                const alternative prefix(alts[k].begin(),
                                         alts[k].begin() + static_cast<std::ptrdiff_t>(common));
                // A copy here too, since added may move the names.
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
                    // The group's members differ but share the prefix, so their rests differ as
                    // well and at most one of them is empty.
                    rest.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(common), a.end());
                    // The shared alternative takes the place of the group's first member, which
                    // leaves the order of the others as it was.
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
                // Start over, as group and k describe the old list. Each round replaces at least
                // two alternatives of n by one, so the rounds come to an end.
                again = true;
            }
        }
    }
}

void removeLeftRecursion(rules& r, stepLog& log) {
    if (!leftRecursive(r))
        return;
    // As the textbook does where nothing stands in the way; where empty
    // productions hide a recursion or a unit cycle feeds one, they go first.
    const rules read = r;
    withoutLeftRecursion(r, log);
    if (!leftRecursive(r))
        return;
    // The second try starts from the rules as read with a new log, so that no step of the first
    // try shows in the result.
    r = read;
    log = stepLog(r);
    // Empty productions go before unit cycles because removing them can make new unit productions:
    // A -> B C with C nullable also gives A -> B, which may close a cycle.
    withoutEmpty(r, log);
    withoutUnitCycles(r, log);
    withoutLeftRecursion(r, log);
    // carriedOut catches this and puts the text in the result's refused line.
    if (leftRecursive(r))
        throw refusal{"a left recursion remains after the empty productions and the unit cycles "
                      "are gone"};
}

// The transformations as rows: the name the command line gives, the title
// of the result, why nothing changed where nothing did, and the steps.
struct transformationRow {
    transformation of;
    const char* key;
    const char* title;
    const char* unchanged;
    // cppcheck-suppress unusedStructMember
    void (*apply)(rules&, stepLog&);
};

// transformationKeys lists the keys in the order of these rows.
constexpr std::array<transformationRow, 4> transformations{{
    {transformation::leftRecursion, "left-recursion", "left recursion removed",
     "no nonterminal is left-recursive", removeLeftRecursion},
    {transformation::leftFactor, "left-factor", "left-factored",
     "no two different alternatives of a nonterminal begin with the same symbol", leftFactor},
    {transformation::useless, "useless", "useless symbols removed",
     "every nonterminal derives text and the start reaches it", dropUseless},
    {transformation::cnf, "cnf", "in Chomsky normal form",
     "the grammar is in Chomsky normal form already", toNormalForm},
}};

// Relies on every enum value having a row in the table: the iterator is dereferenced without a
// comparison with the end.
const transformationRow& rowOf(transformation t) {
    return *std::find_if(transformations.begin(), transformations.end(),
                         [&](const transformationRow& row) { return row.of == t; });
}

std::string notationOf(const rules& r, transformation t, const std::vector<transformStep>& steps,
                       const std::string& unchanged) {
    // The head is made of comment lines: the title, or the reason why nothing changed, then a line
    // for each step.
    std::string out = unchanged.empty() ? std::string("# ") + rowOf(t).title + "\n"
                                        : "# nothing to change: " + unchanged + "\n";
    for (const transformStep& s : steps)
        out += "#   " + s.text + "\n";
    out += tokensLine(r) + r.declarations;
    // The start's rule is written first whatever its number, then the others in order. The start
    // can have a late number, as when withoutEmpty appends a new one.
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

// The transformation done: the result written, checked against the
// notation's limits, and the rules it left.
transformed carriedOut(const grammar::grammar& g, transformation t, rules& r) {
    transformed out;
    // Kept so that r can go back to it, after a refusal or where no step was taken. The caller
    // sees r too: chomskyOf builds its form from it.
    const rules read = rulesOf(g);
    r = read;
    stepLog log(r);
    try {
        rowOf(t).apply(r, log);
    } catch (const refusal& no) {
        out.refused = no.line;
        // The throw may have come halfway through a change, so the working rules are put back. The
        // grammar and the steps in out are still empty here.
        r = read;
        return out;
    }
    out.steps = std::move(log.steps);
    // Where no step was taken the grammar is written as it was read, its
    // repeated alternatives with it.
    if (out.steps.empty()) {
        out.unchanged = rowOf(t).unchanged;
        // r can differ from the rules read even without a step, since leftFactor drops repeated
        // alternatives without logging it.
        r = read;
    }
    out.grammar = notationOf(r, t, out.steps, out.unchanged);
    return out;
}

}  // namespace

}  // namespace exprlab::rulework

namespace exprlab {

// Compares the whole key by its characters, case included; an unknown name gives nullopt.
std::optional<transformation> transformationNamed(std::string_view name) {
    const auto* found =
        std::find_if(rulework::transformations.begin(), rulework::transformations.end(),
                     [&](const rulework::transformationRow& row) { return row.key == name; });
    return found != rulework::transformations.end() ? std::optional(found->of) : std::nullopt;
}

std::string transformationKeys() {
    std::string out;
    // The separator depends on the position: nothing before the first key, "or" before the last, a
    // comma between the others. A new row in the table shows up here by itself.
    for (std::size_t k = 0; k < rulework::transformations.size(); ++k)
        out += std::string(k == 0                                      ? ""
                           : k + 1 == rulework::transformations.size() ? " or "
                                                                       : ", ") +
               rulework::transformations[k].key;
    return out;
}

namespace {

// What the notation cannot hold is refused, never written.
void checkReadable(transformed& out) {
    // A refusal by the transformation keeps its own reason; there is no grammar to read back.
    if (!out.refused.empty())
        return;
    const grammar::readResult again = grammar::read(out.grammar);
    if (again.ok())
        return;
    // Its line and column are the result's, which nobody sees: the limit alone.
    const std::string line = grammar::errorLine(again.error, out.grammar);
    // The text behind the first colon and space is kept, and a line without them is used whole.
    const std::size_t said = line.find(": ");
    out.refused = "the result would pass a limit of the notation: " +
                  (said == std::string::npos ? line : line.substr(said + 2));
    // A refused result carries neither grammar nor steps, as when carriedOut refuses.
    out.grammar.clear();
    out.steps.clear();
}

}  // namespace

// The working rules end with this call; the text and the steps are what the caller gets.
transformed transform(const grammar::grammar& g, transformation t) {
    rulework::rules r;
    transformed out = rulework::carriedOut(g, t, r);
    checkReadable(out);
    return out;
}

// The form is built before checkReadable, so it is there even when the notation's limits refuse
// the text. Where the transformation itself refused, r holds the rules as read, which need not be
// in normal form, so the form stays unset.
chomsky chomskyOf(const grammar::grammar& g) {
    chomsky c;
    rulework::rules r;
    c.written = rulework::carriedOut(g, transformation::cnf, r);
    if (c.written.refused.empty())
        c.form = rulework::normalFormOf(r);
    checkReadable(c.written);
    return c;
}

// Writes either the refusal alone or the grammar with its steps, so a reader can tell the two
// apart by the keys. After carriedOut, unchanged appears where the steps array is empty.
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
    // Ends the steps array, so that unchanged lands beside grammar and steps.
    j.close();
    if (!t.unchanged.empty())
        j.member("unchanged", t.unchanged);
    return j.done();
}

}  // namespace exprlab
