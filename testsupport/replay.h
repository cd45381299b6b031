// A transformation's steps replayed: each takes out productions the
// grammar has and puts in ones it has not, and all of them in turn, made
// on the grammar read, give the result. The tests and the fuzz target hold
// every transformation to it.
#pragma once

#include "exprlab/transform.h"
#include "grammar/notation/grammar.h"
#include "grammar/notation/writer.h"

#include <set>
#include <string>

namespace testing_support {

// The productions of a grammar as the notation writes them.
inline std::set<std::string> productionsOf(const grammar::grammar& g) {
    std::set<std::string> out;
    for (std::size_t p = 1; p < g.productions.size(); ++p)
        out.insert(grammar::notationText(g, p));
    return out;
}

// What breaks the replay, in a line; empty where nothing does.
inline std::string replayFault(const grammar::grammar& from, const exprlab::transformed& t,
                               const grammar::grammar& to) {
    std::set<std::string> now = productionsOf(from);
    for (const exprlab::transformStep& s : t.steps) {
        if (s.removed.empty() && s.added.empty())
            return s.text + ": changes nothing";
        for (const std::string& p : s.removed)
            if (now.erase(p) != 1)
                return s.text + ": removes " + p + ", which is not there";
        for (const std::string& p : s.added)
            if (!now.insert(p).second)
                return s.text + ": adds " + p + ", which is there";
    }
    return now == productionsOf(to) ? "" : "the steps do not give the result";
}

}  // namespace testing_support
