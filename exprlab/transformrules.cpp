/*
 * Holds the working form of a grammar that the transformations rewrite, and the rewriting steps
 * they share. rulesOf turns a grammar into lists of alternatives, where a nonterminal is its index
 * from 0 and a terminal its negated number; names, notes and alternatives run in parallel under
 * that index. grammarOf goes back the other way, so that the grammar library's own analysis can
 * answer questions about the current rules. keepOnly renumbers the nonterminals, which makes
 * indices and marks taken before it stale. The rules point to the grammar read, which has to
 * outlive them, and work that cannot be done ends in a thrown refusal.
 */
#include "exprlab/transformrules.h"

#include "grammar/limits.h"
#include "grammar/sets/properties.h"
#include "grammar/sets/sets.h"

#include <iterator>
#include <numeric>

namespace exprlab::rulework {

rules rulesOf(const grammar::grammar& g) {
    rules r;
    r.read = &g;
    // Terminals keep their numbers as indices, so that negating a symbol is enough to find its
    // text.
    for (grammar::symbol t = 0; t < g.terminalCount(); ++t)
        r.terminals.emplace_back(g.notationOf(t));
    // Nonterminals come right behind the augmented symbol, so the symbol augmented() + 1 becomes
    // number 0.
    for (grammar::symbol n = g.augmented() + 1; n < g.symbolCnt(); ++n) {
        r.names.emplace_back(g.nameOf(n));
        r.notes.emplace_back();
        r.alts.emplace_back();
    }
    // Production 0 is the augmented symbol's own, as grammarOf writes it too; its left side would
    // come out as index -1 here.
    for (std::size_t p = 1; p < g.productions.size(); ++p) {
        const grammar::production& prod = g.productions[p];
        alternative a(prod.rhs.size());
        // With augmented() at 5, terminal 3 becomes -3 and symbol 7 becomes nonterminal 1.
        std::transform(prod.rhs.begin(), prod.rhs.end(), a.begin(), [&](grammar::symbol s) {
            return g.isTerminal(s) ? -s : s - g.augmented() - 1;
        });
        r.alts[static_cast<std::size_t>(prod.lhs - g.augmented() - 1)].push_back(a);
    }
    r.start = g.start() - g.augmented() - 1;
    // The declarations are rebuilt from the levels, one line each from 1 up to the highest, so
    // they come out in rising order. A level that no terminal has leaves no line.
    std::int32_t top = 0;
    for (const grammar::precedence& p : g.declared)
        top = std::max(top, p.level);
    for (std::int32_t level = 1; level <= top; ++level) {
        std::string line;
        for (grammar::symbol t = 0; t < g.terminalCount(); ++t) {
            const grammar::precedence p = g.precedenceOf(t);
            if (p.level != level)
                continue;
            // The first terminal found on a level chooses the keyword for the whole line.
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

// For nonterminals and for terminals already negated: a negative value would turn into a huge
// index.
std::size_t at(sym s) {
    return static_cast<std::size_t>(s);
}

std::string written(const rules& r, const alternative& a) {
    // An alternative without symbols is written as a word, so that it can be seen between the
    // bars.
    if (a.empty())
        return "empty";
    std::string out;
    for (const sym s : a)
        out += (out.empty() ? "" : " ") + (s < 0 ? r.terminals[at(-s)] : r.names[at(s)]);
    return out;
}

// The alternatives "+" T E' and the empty one give E' -> "+" T E' | empty. Without any
// alternatives the text stops at the arrow.
std::string ruleText(const rules& r, std::size_t n) {
    std::string out = r.names[n] + " ->";
    for (std::size_t k = 0; k < r.alts[n].size(); ++k)
        out += (k == 0 ? " " : " | ") + written(r, r.alts[n][k]);
    return out;
}

// "E's alternatives"; of a name that ends in a prime, which the possessive
// would run into, "the alternatives of E'".
std::string whose(const std::string& name, const std::string& noun) {
    // Looks at the last character, so the name must not be empty.
    return name.back() == '\'' ? "the " + noun + " of " + name : name + "'s " + noun;
}

// A name for a nonterminal made from another: E', E'', never one in use.
std::string fresh(const rules& r, const std::string& from) {
    // Nothing is reserved here. The name is in use only once the caller passes it to added, so two
    // calls without that in between give the same one.
    std::string name = from + "'";
    while (std::find(r.names.begin(), r.names.end(), name) != r.names.end())
        name += "'";
    return name;
}

// Grows names, notes and alternatives together, which keeps them parallel, and gives the new
// index. The nonterminal has no alternatives until the caller fills them in, and tidy would drop
// it in that state. References into the three vectors may be invalid afterwards.
int added(rules& r, const std::string& name, std::string note) {
    r.names.push_back(name);
    r.notes.push_back(std::move(note));
    r.alts.emplace_back();
    return static_cast<int>(r.names.size() - 1);
}

// The first of equal alternatives stays and the order is kept. Each one is looked up among those
// kept so far, so the cost grows with the square of their number.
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
    // The new number of each nonterminal, or -1 where it goes. All numbers are given out before
    // any alternative is copied, because an alternative may name a nonterminal that comes later.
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
            // With 0 and 2 kept out of three, 2 becomes 1: the alternative {2, -3} turns into {1,
            // -3}, while {1} is dropped. This can leave a nonterminal without alternatives, which
            // is why tidy repeats its search.
            if (std::any_of(a.begin(), a.end(), [&](sym s) { return s >= 0 && to[at(s)] < 0; }))
                continue;
            alternative moved(a.size());
            std::transform(a.begin(), a.end(), moved.begin(),
                           [&](sym s) { return s < 0 ? s : to[at(s)]; });
            out.alts[at(to[n])].push_back(moved);
        }
    }
    // The start must be among those kept, or its number would be -1. withoutUnitCycles moves it
    // beforehand, and tidy and dropUseless refuse when it derives nothing.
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
        // The characters of all names stand in one run, and an entry holds offset and length. The
        // offset is therefore taken before the characters are appended.
        g.names.push_back({g.nameChars.size(), text.size(), 0});
        for (const char c : text)
            g.nameChars.push_back(c);
    };
    // The augmented symbol's name comes first, then those of the rules in order, so the names
    // follow the symbol numbers.
    name(read.nameOf(read.augmented()));
    for (const std::string& n : r.names)
        name(n);
    const grammar::symbol first = read.augmented() + 1;  // the rules' nonterminal 0
    // Production 0 leads from the augmented symbol to the start, in the place that rulesOf skips.
    g.productions.push_back({read.augmented(), {first + r.start}, 0});
    for (std::size_t n = 0; n < r.names.size(); ++n)
        for (const alternative& a : r.alts[n]) {
            grammar::production p{first + static_cast<grammar::symbol>(n), {}, 0};
            // Undoes the shift and the negation of rulesOf. The terminals are the ones read, so
            // their numbers need no other change.
            for (const sym s : a)
                p.rhs.push_back(s < 0 ? -s : first + s);
            g.productions.push_back(p);
        }
    return g;
}

// Per nonterminal of the rules, what holds of its symbol in their grammar.
template <class perSymbol> std::vector<bool> ofRules(const rules& r, const perSymbol& holds) {
    std::vector<bool> out(r.names.size());
    // The marks cover all symbols by number; those of the rules' nonterminals begin behind the
    // augmented symbol.
    const std::size_t first = static_cast<std::size_t>(r.read->augmented()) + 1;
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = holds[first + n];
    return out;
}

// Builds the grammar anew for each call, so the marks fit the rules as they are now. Whoever adds
// or renumbers nonterminals has to ask again.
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

// Three indices give "E, T and F", one gives the bare name and none an empty text.
std::string joinedNames(const rules& r, const std::vector<std::size_t>& which) {
    std::string out;
    for (std::size_t k = 0; k < which.size(); ++k)
        out += (k == 0 ? "" : k + 1 == which.size() ? " and " : ", ") + r.names[which[k]];
    return out;
}

// --- useless symbols -----------------------------------------------------

std::vector<std::size_t> unmarked(const std::vector<bool>& marks) {
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n < marks.size(); ++n)
        if (!marks[n])
            out.push_back(n);
    return out;
}

// Unproductive nonterminals have to go before unreachable ones. With S -> a | A B, A -> a and B ->
// B, dropping B takes S -> A B with it, and only then is A out of reach; the other order would
// leave A behind.
void dropUseless(rules& r, stepLog& log) {
    const std::vector<bool> makes = productive(r);
    if (!makes[at(r.start)])
        throw refusal{"the start symbol " + r.names[at(r.start)] +
                      " derives no text, so no grammar of the same language has one"};
    std::vector<std::size_t> gone = unmarked(makes);
    // The names are joined before keepOnly, since the indices in gone belong to the old numbering.
    // The same holds for the unreachable ones below.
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
    // One round may not do: with A -> B and no alternatives for B, the first round drops B and
    // with it A's only alternative, and the second drops A. The round that finds nothing ends the
    // loop.
    for (bool dropped = true; dropped;) {
        std::vector<bool> keep(r.names.size(), true);
        dropped = false;
        for (std::size_t n = 0; n < r.names.size(); ++n)
            if (r.alts[n].empty()) {
                // Without its start the grammar has no language, so this is refused before
                // keepOnly could lose the start's number.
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

void checkSize(const rules& r, std::size_t more) {
    // more is what the caller is about to add to the rules. Exactly the limit still passes.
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
            // The positions in a that hold a nullable nonterminal; a nonterminal that occurs twice
            // counts twice.
            std::vector<std::size_t> optional;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] >= 0 && empty[at(a[i])])
                    optional.push_back(i);
            // The number of positions is tested first, which keeps the shift small: 12 positions
            // make 4096 variants of one alternative. made counts over all nonterminals and before
            // repeats are dropped.
            if (optional.size() > 12 ||
                made + (std::size_t{1} << optional.size()) > grammar::workingProductions)
                throw refusal{"removing the empty productions would make more than " +
                              std::to_string(grammar::workingProductions) + " productions"};
            // Each bit of mask leaves out one optional position, and mask 0 keeps the alternative
            // whole. For A x B with A and B nullable, the masks 0 to 3 give A x B, x B, A x and x.
            for (std::size_t mask = 0; mask < (std::size_t{1} << optional.size()); ++mask) {
                alternative kept;
                std::size_t k = 0;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    const bool isOptional = k < optional.size() && optional[k] == i;
                    if (!isOptional || (mask & (std::size_t{1} << k)) == 0)
                        kept.push_back(a[i]);
                    k += isOptional ? 1 : 0;
                }
                // A variant with nothing left would be an empty production again. An alternative
                // that was empty from the outset has mask 0 alone and vanishes here as well.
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
    // Uses the marks from before the removal, as the rules themselves no longer show that the
    // start could be empty.
    if (empty[at(r.start)]) {
        const std::string old = r.names[at(r.start)];
        const int s = added(r, fresh(r, old), "a new start keeps the empty text in the language");
        // No alternative names the new start, so its empty production stands for the whole text
        // alone and makes nothing else nullable. The old start's number is used here, before
        // r.start moves on.
        r.alts[at(s)] = {{r.start}, {}};
        r.start = s;
        log.took(r, {"start",
                     r.names[at(s)],
                     "a new start " + r.names[at(s)] + " -> " + old +
                         " | empty keeps the empty text, which " + old + " derived",
                     {},
                     {}});
    }
    // A nonterminal that derived the empty text alone has no alternatives now. With S -> A b and A
    // -> empty, S has A b and b at this point; tidy drops A and leaves S -> b.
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
        // The braces make a list of the one symbol n, not of n symbols. A nonterminal that had A
        // -> A alone ends up with no alternatives.
        alts.erase(std::remove(alts.begin(), alts.end(), alternative{static_cast<sym>(n)}),
                   alts.end());
        dedupe(alts);
    }
}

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
    // Starts at 1 because a symbol of 0 in an alternative is nonterminal 0: terminal 0 could never
    // be marked as used and would be declared each time.
    for (std::size_t t = 1; t < r.terminals.size(); ++t)
        if (!used[t])
            line += " " + r.terminals[t];
    return line.empty() ? "" : "%token" + line + "\n";
}

}  // namespace exprlab::rulework
