// transformrules: what the transformations share: the rules being
// transformed (a grammar's, as lists of alternatives), the log of their
// steps, what is worked out for them, and the steps more than one
// transformation takes: useless symbols dropped, empty productions removed.
#pragma once

#include "exprlab/transform.h"

#include "grammar/general/cyk.h"
#include "grammar/notation/grammar.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace exprlab::rulework {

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

// The rules of a grammar as read, and the grammar of rules, its terminals
// the grammar read's, so that the sets and the properties the analysis
// works out answer for them too.
rules rulesOf(const grammar::grammar& g);
grammar::grammar grammarOf(const rules& r);
std::size_t productionCount(const rules& r);
std::size_t at(sym s);
// An alternative, a rule, as the notation writes them.
std::string written(const rules& r, const alternative& a);
std::string ruleText(const rules& r, std::size_t n);
// "E's alternatives"; of a name that ends in a prime, which the possessive
// would run into, "the alternatives of E'".
std::string whose(const std::string& name, const std::string& noun);
// A name for a nonterminal made from another: E', E'', never one in use.
std::string fresh(const rules& r, const std::string& from);
int added(rules& r, const std::string& name, std::string note);
void dedupe(std::vector<alternative>& alts);
// Keeps the nonterminals marked, the start first among them as before, and
// drops every alternative that uses one dropped.
void keepOnly(rules& r, const std::vector<bool>& keep);
std::vector<bool> nullable(const rules& r);
std::vector<bool> productive(const rules& r);
std::vector<bool> reachable(const rules& r);
std::string joinedNames(const rules& r, const std::vector<std::size_t>& which);
std::vector<std::size_t> unmarked(const std::vector<bool>& marks);
// The transitive closure of a relation between nonterminals.
std::vector<std::vector<bool>> closure(std::vector<std::vector<bool>> reach);
// A transformation that would pass the working limit is refused.
void checkSize(const rules& r, std::size_t more = 0);
// The terminals no rule uses any more, declared so that the lexer still
// knows them.
std::string tokensLine(const rules& r);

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

// The steps the transformations share. Each logs what it did.
void dropUseless(rules& r, stepLog& log);
// A nonterminal left without productions goes, with every production that
// uses it; a start left so derives no text, and is refused.
void tidy(rules& r);
void withoutEmpty(rules& r, stepLog& log);
// Each alternative that is a nonterminal's own name alone goes, and each
// repeated one.
void withoutSelfUnits(rules& r);

// The Chomsky normal form, by its steps in the textbook's order; and the
// rules it leaves as CYK reads them.
void toNormalForm(rules& r, stepLog& log);
grammar::normalForm normalFormOf(const rules& r);

}  // namespace exprlab::rulework
