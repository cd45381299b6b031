// The Chomsky normal form by the textbook's steps, in its order: a new
// start where the start stands on a right side; terminals apart; long
// right sides split; empty productions removed, the start keeping the
// empty text where the language has it; unit productions removed; useless
// symbols dropped. Every production is then A -> B C or A -> t, and the
// start's may be empty.
#include "exprlab/transformrules.h"

#include "grammar/limits.h"

#include <array>
#include <numeric>
#include <string_view>

namespace exprlab::rulework {

namespace {

// The start's own alternatives count as well: E -> E "+" T is enough for E.
bool onRightSide(const rules& r, sym n) {
    return std::any_of(r.alts.begin(), r.alts.end(), [&](const std::vector<alternative>& alts) {
        return std::any_of(alts.begin(), alts.end(), [&](const alternative& a) {
            return std::find(a.begin(), a.end(), n) != a.end();
        });
    });
}

// Alike as productions go: the same alternatives, each once, in any order.
bool sameAlternatives(std::vector<alternative> x, std::vector<alternative> y) {
    // The parameters are copies, so sorting them leaves the callers' order of alternatives alone.
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    x.erase(std::unique(x.begin(), x.end()), x.end());
    y.erase(std::unique(y.begin(), y.end()), y.end());
    return x == y;
}

void newStart(rules& r, stepLog& log) {
    if (!onRightSide(r, r.start))
        return;
    // A copy, because added() can move the names.
    const std::string old = r.names[at(r.start)];
    // S0, as the textbook names it; S' is the augmented start's name.
    const std::string name = old + "0";
    const bool taken = std::find(r.names.begin(), r.names.end(), name) != r.names.end();
    const int s = added(r, taken ? fresh(r, name) : name, "the new start");
    // For a start E this makes E0 -> E, a unit production that withoutUnits later replaces by E's
    // own right sides.
    r.alts[at(s)] = {{r.start}};
    r.start = s;
    log.took(r, {"start",
                 r.names[at(s)],
                 "a new start " + r.names[at(s)] + " -> " + old + ", since " + old +
                     " stands on a right side",
                 {},
                 {}});
}

// A name for the nonterminal that stands for a terminal: T_if, T_plus.
std::string standInName(const rules& r, std::size_t t) {
    static constexpr std::array<std::pair<char, std::string_view>, 27> spelt{{
        {'+', "plus"},   {'-', "minus"},   {'*', "star"},   {'/', "slash"},  {'(', "lparen"},
        {')', "rparen"}, {'[', "lbrack"},  {']', "rbrack"}, {'{', "lbrace"}, {'}', "rbrace"},
        {'=', "eq"},     {'<', "lt"},      {'>', "gt"},     {':', "colon"},  {';', "semi"},
        {',', "comma"},  {'.', "dot"},     {'!', "bang"},   {'&', "amp"},    {'|', "bar"},
        {'^', "caret"},  {'%', "percent"}, {'?', "query"},  {'~', "tilde"},  {'#', "hash"},
        {'@', "at"},     {'$', "dollar"},
    }};
    const grammar::grammar& g = *r.read;
    const auto code = static_cast<grammar::symbol>(t);
    std::string name = "T_";
    // Only a word has a spelling to build the name from; the other kinds use the grammar's short
    // name.
    if (g.kindOf(code) != grammar::terminalKind::word) {
        name += g.shortNameOf(code);
    } else {
        std::string_view w = g.wordOf(code);
        const bool plain = std::all_of(w.begin(), w.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_';
        });
        if (plain) {
            name += w;
        } else {
            // Spelt out character by character with underscores between: "<=" becomes T_lt_eq. The
            // size test leaves out the underscore before the first part, as "T_" already ends in
            // one.
            for (const char c : w) {
                const auto* found = std::find_if(spelt.begin(), spelt.end(),
                                                 [&](const auto& e) { return e.first == c; });
                // One character without a spelling gives up the whole name for the terminal's
                // number.
                if (found == spelt.end())
                    return fresh(r, "T_" + std::to_string(t));
                name += (name.size() > 2 ? "_" : "") + std::string(found->second);
            }
        }
    }
    return std::find(r.names.begin(), r.names.end(), name) == r.names.end() ? name : fresh(r, name);
}

void terminalsApart(rules& r, stepLog& log) {
    std::vector<int> standIn(r.terminals.size(), -1);
    std::vector<std::string> made;
    const std::size_t before = r.names.size();
    // By index: a stand-in added moves the alternatives.
    for (std::size_t n = 0; n < before; ++n)
        for (std::size_t k = 0; k < r.alts[n].size(); ++k) {
            // A terminal alone is already in normal form, and an empty alternative is dealt with
            // by withoutEmptyHere.
            if (r.alts[n][k].size() < 2)
                continue;
            for (std::size_t i = 0; i < r.alts[n][k].size(); ++i) {
                const sym s = r.alts[n][k][i];
                // Symbols below zero are terminals, -s being the code; the others are indices of
                // nonterminals.
                if (s >= 0)
                    continue;
                // This reference survives added(), which does not touch standIn; one into r.alts
                // would not.
                int& t = standIn[at(-s)];
                if (t < 0) {
                    t = added(r, standInName(r, at(-s)),
                              "stands for " + r.terminals[at(-s)] + " beside other symbols");
                    r.alts[at(t)] = {{s}};
                    made.push_back(r.names[at(t)]);
                }
                r.alts[n][k][i] = t;
                r.notes[n] = "its terminals apart";
            }
        }
    if (made.empty())
        return;
    std::vector<std::size_t> which(made.size());
    std::iota(which.begin(), which.end(), before);
    log.took(r, {"terminal",
                 joinedNames(r, which),
                 "each terminal beside other symbols stands apart: " + joinedNames(r, which),
                 {},
                 {}});
}

// A name for the nth piece of a split right side of n: E_1, E_2.
std::string pieceName(const rules& r, const std::string& of, std::size_t& next) {
    // next goes on counting across all the alternatives of one nonterminal, so their pieces
    // differ, and a name already in use is skipped: with an E_1 in the grammar the first piece is
    // E_2.
    for (;;) {
        std::string name = of + "_" + std::to_string(++next);
        if (std::find(r.names.begin(), r.names.end(), name) == r.names.end())
            return name;
    }
}

void splitLong(rules& r, stepLog& log) {
    // Taken before pieces are added; they are made with two symbols each and need no visit.
    const std::size_t count = r.names.size();
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t next = 0;
        bool split = false;
        for (std::size_t k = 0; k < r.alts[n].size(); ++k) {
            if (r.alts[n][k].size() < 3)
                continue;
            // A copy, because added() can move the alternatives while this one is still being
            // read.
            const alternative a = r.alts[n][k];
            checkSize(r, a.size());
            const std::string of = r.names[n];  // added() moves the names
            int piece = added(r, pieceName(r, of, next), "a piece of a long right side of " + of);
            // E -> A B C D becomes E -> A E_1, E_1 -> B E_2 and E_2 -> C D. With three symbols the
            // loop below does not run, and E_1 takes the last two at once.
            r.alts[n][k] = {a[0], piece};
            for (std::size_t i = 1; i + 2 < a.size(); ++i) {
                const int more =
                    added(r, pieceName(r, of, next), "a piece of a long right side of " + of);
                r.alts[at(piece)] = {{a[i], more}};
                piece = more;
            }
            r.alts[at(piece)] = {{a[a.size() - 2], a[a.size() - 1]}};
            split = true;
        }
        if (split) {
            r.notes[n] = "its long right sides split";
            log.took(r, {"split",
                         r.names[n],
                         "split the right sides of three symbols or more of " + r.names[n] +
                             " into pairs",
                         {},
                         {}});
        }
    }
}

// Each right side without each choice of its nullable symbols; only the
// start keeps the empty one, where it is nullable: it stands on no right
// side now.
void withoutEmptyHere(rules& r, stepLog& log) {
    // Worked out once, before any alternative changes: once the empty productions go, the rules no
    // longer show which symbols were nullable.
    const std::vector<bool> empty = nullable(r);
    std::vector<std::size_t> which;
    bool changed = false;
    for (std::size_t n = 0; n < r.names.size(); ++n) {
        std::vector<alternative> alts;
        for (const alternative& a : r.alts[n]) {
            // The right sides have been split into pairs by now, so there are at most four
            // choices; on unsplit ones this would double with every symbol.
            const std::size_t choices = std::size_t{1} << a.size();
            // A set bit drops the symbol at its place. For A -> B C with only B nullable, mask 0
            // gives B C and mask 1 gives C, while 2 and 3 drop C and are refused.
            for (std::size_t mask = 0; mask < choices; ++mask) {
                alternative kept;
                bool dropsOnlyNullable = true;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    const bool dropped = (mask & (std::size_t{1} << i)) != 0;
                    if (!dropped)
                        kept.push_back(a[i]);
                    else if (a[i] < 0 || !empty[at(a[i])])
                        dropsOnlyNullable = false;
                }
                if (dropsOnlyNullable && !kept.empty())
                    alts.push_back(kept);
            }
        }
        if (empty[n] && static_cast<int>(n) == r.start)
            alts.emplace_back();
        // The choices can coincide: A -> B B with B nullable gives a lone B twice.
        dedupe(alts);
        if (empty[n])
            which.push_back(n);
        // Order and repeats are ignored, so a nonterminal is noted as changed only where its set
        // of productions differs.
        if (!sameAlternatives(alts, r.alts[n])) {
            r.alts[n] = std::move(alts);
            r.notes[n] = "made without empty productions";
            changed = true;
        }
        checkSize(r);
    }
    if (!changed)
        return;
    // Named before the tidying renumbers them.
    const std::string names = joinedNames(r, which);
    // Read before tidy, since empty is indexed by the old numbers.
    const bool keeps = empty[at(r.start)];
    tidy(r);
    log.took(r, {"empty",
                 names,
                 "removed the empty productions: each use of " + names + ", which derive" +
                     (which.size() == 1 ? "s" : "") + " the empty text, became optional" +
                     (keeps ? "; the start " + r.names[at(r.start)] + " keeps the empty text" : ""),
                 {},
                 {}});
}

// Each nonterminal takes the other right sides of those it derives by unit
// productions alone, and loses its unit productions.
void withoutUnits(rules& r, stepLog& log) {
    const std::size_t count = r.names.size();
    // unit[n][m] holds where n -> m is a production, so closure gives every nonterminal reached by
    // a chain of them, cycles included.
    std::vector<std::vector<bool>> unit(count, std::vector<bool>(count, false));
    bool any = false;
    for (std::size_t n = 0; n < count; ++n)
        for (const alternative& a : r.alts[n])
            if (a.size() == 1 && a[0] >= 0) {
                unit[n][at(a[0])] = true;
                any = true;
            }
    if (!any)
        return;
    const std::vector<std::vector<bool>> reach = closure(unit);
    std::vector<std::vector<alternative>> alts(count);
    std::vector<std::size_t> which;
    // Copying right sides can multiply the productions, so the total is checked as it grows and
    // not after all of them are made.
    std::size_t total = 0;
    for (std::size_t n = 0; n < count; ++n) {
        for (std::size_t m = 0; m < count; ++m) {
            // A nonterminal's own right sides are taken whether or not a chain of unit productions
            // leads back to it.
            if (m != n && !reach[n][m])
                continue;
            for (const alternative& a : r.alts[m])
                if (a.size() != 1 || a[0] < 0)
                    alts[n].push_back(a);
        }
        // Its own come first, as it had them.
        std::stable_partition(alts[n].begin(), alts[n].end(), [&](const alternative& a) {
            return std::find(r.alts[n].begin(), r.alts[n].end(), a) != r.alts[n].end();
        });
        dedupe(alts[n]);
        total += alts[n].size();
        if (total > grammar::workingProductions)
            checkSize(r, total);
        if (alts[n] != r.alts[n]) {
            which.push_back(n);
            r.notes[n] = "made without unit productions";
        }
    }
    r.alts = std::move(alts);
    // Named before the tidying renumbers them: one left with nothing but
    // itself derives nothing, and goes.
    const std::string names = joinedNames(r, which);
    tidy(r);
    log.took(r, {"unit",
                 names,
                 "removed the unit productions: " + names + " took the right " +
                     "sides of the nonterminals " +
                     (which.size() == 1 ? "it derives" : "they derive") + " by them",
                 {},
                 {}});
}

}  // namespace

// The order matters. The new start comes before the empty productions go, so that its empty
// alternative is used nowhere. Terminals are set apart before splitting, so the pieces hold
// nonterminals alone. Splitting comes before the choices of nullable symbols, to keep those few.
// Dropping symbols creates unit productions, so these go afterwards, and what is then no longer
// used goes last.
void toNormalForm(rules& r, stepLog& log) {
    // Tested first, before the rules are changed or a step is logged.
    if (!productive(r)[at(r.start)])
        throw refusal{"the start symbol " + r.names[at(r.start)] +
                      " derives no text: a grammar whose language is empty has no Chomsky "
                      "normal form"};
    newStart(r, log);
    terminalsApart(r, log);
    splitLong(r, log);
    withoutEmptyHere(r, log);
    withoutUnits(r, log);
    dropUseless(r, log);
}

// Expects rules that toNormalForm has finished with: an alternative of another shape, such as a
// unit production, is passed over without a word.
grammar::normalForm normalFormOf(const rules& r) {
    grammar::normalForm f;
    std::vector<int> index(r.names.size(), -1);
    // The start comes first and so gets index 0 in the result; the others keep their order.
    std::vector<std::size_t> order{at(r.start)};
    for (std::size_t n = 0; n < r.names.size(); ++n)
        if (static_cast<int>(n) != r.start)
            order.push_back(n);
    for (const std::size_t n : order) {
        index[n] = static_cast<int>(f.names.size());
        f.names.push_back(r.names[n]);
    }
    // A second pass, because a pair may name a nonterminal that comes later in the order, and its
    // index has to be known by then.
    for (const std::size_t n : order)
        for (const alternative& a : r.alts[n]) {
            // Only the start can still have an empty alternative, so one flag for the whole
            // grammar is enough.
            if (a.empty())
                f.empty = true;
            else if (a.size() == 1 && a[0] < 0)
                f.terminalRules.emplace_back(index[n], -a[0]);
            else if (a.size() == 2 && a[0] >= 0 && a[1] >= 0)
                f.pairRules.push_back({index[n], index[at(a[0])], index[at(a[1])]});
        }
    return f;
}

}  // namespace exprlab::rulework
