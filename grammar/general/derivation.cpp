/*
 * Replays a finished parse tree as its list of sentential forms. The working form holds node
 * indices, not symbols, so that each nonterminal in it leads to the children that replace it;
 * names are copied out for the result. One loop serves both orders, differing in the end it
 * searches from, and passing the bound in either order leaves both lists empty.
 */
#include "grammar/general/derivation.h"

#include <algorithm>
#include <iterator>

namespace grammar {

namespace {

std::size_t at(std::int32_t i) {
    return static_cast<std::size_t>(i);
}

// One derivation: each step rewrites the leftmost (or the rightmost)
// nonterminal of the form by the production of its node.
std::vector<sententialForm> derive(const grammar& g, const parseTree& t, bool leftmost,
                                   std::size_t most, bool& tooLong) {
    std::vector<sententialForm> out;
    std::vector<std::int32_t> form{0};  // the tree's nodes
    std::size_t symbols = 0;
    std::int32_t handleFrom = -1;
    std::int32_t handleTo = -1;
    for (;;) {
        sententialForm f;
        std::transform(form.begin(), form.end(), std::back_inserter(f.symbols),
                       [&](std::int32_t n) { return t.nodes[at(n)].name; });
        const auto nonterminal = [&](std::int32_t n) { return !g.isTerminal(t.nodes[at(n)].name); };
        const auto next = leftmost ? std::find_if(form.begin(), form.end(), nonterminal)
                                   : std::find_if(form.rbegin(), form.rend(), nonterminal).base();
        // base() points one past the element found, so a nonterminal at index 0 gives begin() + 1,
        // and begin() itself means none is left.
        const bool done = leftmost ? next == form.end() : next == form.begin();
        const auto place = leftmost || done ? next : next - 1;
        f.rewritten = done ? -1 : static_cast<std::int32_t>(place - form.begin());
        if (!leftmost) {
            f.handleFrom = handleFrom;
            f.handleTo = handleTo;
        }
        // Summed over the forms so far: forms of 1, 3 and 3 symbols count 7.
        symbols += form.size();
        if (symbols > most) {
            tooLong = true;
            return {};
        }
        out.push_back(std::move(f));
        if (done)
            return out;
        const std::vector<std::int32_t> children = t.nodes[at(*place)].children;
        const auto from = static_cast<std::int32_t>(place - form.begin());
        // Kept for the next form, where the children will stand: three children put at place 2
        // give [2, 5).
        handleFrom = from;
        handleTo = from + static_cast<std::int32_t>(children.size());
        const auto gone = form.erase(place);
        form.insert(gone, children.begin(), children.end());
    }
}

}  // namespace

derivations derivationsOf(const grammar& g, const parseTree& t, std::size_t most) {
    derivations d;
    // derive starts its form from node 0, which must exist.
    if (t.nodes.empty())
        return d;
    d.leftmost = derive(g, t, true, most, d.tooLong);
    if (!d.tooLong)
        d.rightmost = derive(g, t, false, most, d.tooLong);
    if (d.tooLong)
        d.leftmost.clear();
    return d;
}

}  // namespace grammar
