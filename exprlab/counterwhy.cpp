/*
 * Turns the records that explain a counterexample into one line of prose. counterWhyText walks the
 * why list in its order and visits each record with a writer, whose call operators hold one
 * wording per kind of record. The wordings draw on the counterexample's own lists, indexed by the
 * way, group or state a record names, and on the caller's names for the ways. The helpers above
 * the writer spell symbols, example texts and number lists alike in every clause. Nothing here
 * searches or decides: the findings arrive made.
 */
#include "exprlab/counterwhy.h"

#include "exprlab/reportwords.h"
#include "grammar/notation/writer.h"

#include <variant>

namespace exprlab {

namespace {

using namespace reportwords;
namespace said = grammar::said;

// Adds the quotation marks itself, so callers put none around an example text.
std::string quoted(const grammar::grammar& g, const grammar::terminals& text) {
    return "\"" + grammar::exampleText(g, text) + "\"";
}

// A symbol as a sentence names it: a terminal as the notation writes it.
std::string named(const grammar::grammar& g, symbol s) {
    return g.isTerminal(s) ? grammar::termText(g, s) : std::string(g.nameOf(s));
}

// Numbers are turned to text first, since the joining works on strings; both state numbers and
// production numbers go through here.
std::string numbers(const std::vector<std::size_t>& items) {
    return listed(texts(items, [](std::size_t k) { return std::to_string(k); }), "and");
}

// Gives a clause without capital or full stop, since callers set it after "and" in the middle of a
// sentence. longest is read for noneFound alone; the LR(1) cases are proofs and need no length.
std::string unambiguousText(grammar::unambiguousBy by, std::int32_t longest) {
    switch (by) {
    case grammar::unambiguousBy::lr1Grammar:
        return "no sentence is parsed both ways, as the grammar is LR(1)";
    case grammar::unambiguousBy::lr1State:
        return "no sentence is parsed both ways, as LR(1) has no conflict here";
    case grammar::unambiguousBy::noneFound:
        return "none of up to " + std::to_string(longest) +
               " lexemes was found that is parsed both ways";
    default:
        return "no sentence parsed both ways was sought";
    }
}

// The visitor for the why records. std::visit compiles only if each kind of record has an overload
// here, so a new kind needs its own wording. It keeps references to the grammar, the
// counterexample and the names, so it must not outlive them; counterWhyText makes one for the
// length of a call.
class writer {
  public:
    writer(const grammar::grammar& g, const grammar::counterexample& c,
           const std::vector<std::string>& ways)
        : g(g), c(c), ways(ways) {}

    // together and togetherTexts run in parallel: the group picks the ways that share a text and
    // that text. The entries of a group are indexes into ways, so a group holding 0 and 2 names
    // ways[0] and ways[2].
    std::string operator()(const said::parsedBothWays& p) const {
        const std::vector<std::string> by =
            texts(c.together[p.group], [&](std::size_t i) { return "by " + ways[i]; });
        return quoted(g, c.togetherTexts[p.group]) + " is parsed both " + listed(by, "and") +
               " from one meeting with the cell: the grammar is ambiguous, and no lookahead can "
               "settle this conflict";
    }

    std::string operator()(const said::unmet& /*p*/) const {
        return "no sentence meets the cell: every way there needs a symbol that derives no text";
    }

    // With a text in alsoWithout, the way can be taken but is not needed, and the text is the
    // example of that. Without one, the clause makes the stronger claim that no accepting parse
    // takes the way at all.
    std::string operator()(const said::noneNeeds& p) const {
        const std::optional<grammar::terminals>& also = c.alsoWithout[p.way];
        return "no sentence needs " + ways[p.way] +
               (also ? ": each sentence that takes it, as " + quoted(g, *also) +
                           " does, has a parse without it too"
                     : ": no parse takes it at any meeting with the cell and accepts");
    }

    // An example in alsoWithout is added as a hint and settles nothing: it shows one sentence that
    // does not need the way, while another still might.
    std::string operator()(const said::undecided& p) const {
        const std::optional<grammar::terminals>& also = c.alsoWithout[p.way];
        return whether(p.way) +
               (also ? ": " + quoted(g, *also) + " takes it, but has a parse without it too"
                     : std::string());
    }

    // Differs from undecided in its cause: the bound is shared by the searches for all the
    // grammar's conflicts, and earlier ones used it up.
    std::string operator()(const said::boundSpent& p) const {
        return whether(p.way) +
               ": the searches for this grammar's conflicts spent their bound of " +
               std::to_string(p.bound) + " configurations before this one";
    }

    // Sets FOLLOW, which is one set for the whole grammar, against what can follow the nonterminal
    // in this state. The clause gives where FOLLOW has the terminal from, how the state is
    // reached, and the lookahead LALR(1) has here. A negative from means no production brings the
    // terminal: the nonterminal can end a sentence. An empty path means the state is the one at
    // the start of the text.
    std::string operator()(const said::followAlone& p) const {
        const std::string lhs(g.nameOf(p.lhs));
        const std::string t = grammar::termText(g, p.terminal);
        std::string path;
        for (const symbol s : p.path)
            path += (path.empty() ? "" : " ") + named(g, s);
        std::vector<std::string> ahead;
        // Terminals are the symbols numbered from 0 up to terminalCount, so this loop turns the
        // set into names in the grammar's order. An empty result chooses the "no lookahead"
        // wording below.
        for (symbol y = 0; y < g.terminalCount(); ++y)
            if (grammar::holds(p.ahead, y))
                ahead.push_back(grammar::termText(g, y));
        return "no sentence needs " + ways[p.way] + ": FOLLOW(" + lhs + ") holds " + t +
               (p.from < 0
                    ? ", as " + lhs + " can end a sentence"
                    : " from " + grammar::notationText(g, static_cast<std::size_t>(p.from))) +
               ", but in state " + std::to_string(p.state) +
               (path.empty() ? ", at the start of the text,"
                             : ", reached by " + path + " from the start,") +
               " " + lhs + " is never followed by " + t + "; " +
               (ahead.empty() ? "LALR(1) gives it no lookahead here"
                              : "LALR(1)'s lookahead here is only " + listed(ahead, "and"));
    }

    // merged, reaching and brings are parallel, one entry per LR(1) state. A state with a reaching
    // text is introduced by that text, one without by its number alone. The terminal is the same
    // for them all, so it is named with the first state and left out of the rest.
    std::string operator()(const said::merged& p) const {
        std::vector<std::string> each;
        for (std::size_t k = 0; k < c.merged.size(); ++k) {
            const std::optional<grammar::terminals>& way = c.reaching[k];
            each.push_back((way ? quoted(g, *way) + " reaches state " : "state ") +
                           std::to_string(c.merged[k]) + (way ? ", which brings " : " brings ") +
                           listed(actionTexts(c.brings[k]), "and") +
                           (k == 0 ? " on " + grammar::termText(g, p.terminal) : ""));
        }
        return "LALR(1) merges LR(1) states " + numbers(c.merged) +
               ", which LR(1) keeps apart: " + listed(each, "and") +
               (c.merged.size() == 2 ? "; alone, neither is in conflict"
                                     : "; alone, none of them is in conflict");
    }

    // Builds the sentence in up to three steps: the claim that is made in any case, then a reason
    // from left recursion, then one from a shared first terminal. The last two are independent, so
    // either, both or neither may follow.
    std::string operator()(const said::ll1OwnSentences& p) const {
        std::string out = "each alternative has a sentence of its own, and " +
                          unambiguousText(p.by, p.longest) + ": choosing on " +
                          grammar::termText(g, p.terminal) +
                          " alone, the descent cannot tell which";
        // Chooses singular or plural for the whole left-recursion clause: one entry gives
        // "production 3 is left-recursive" and "begins it too", several give "productions", "are"
        // and "them".
        const bool one = p.recursive.size() == 1;
        if (!p.recursive.empty())
            out += std::string(one ? "; production " : "; productions ") + numbers(p.recursive) +
                   (one ? " is" : " are") + " left-recursive, so whatever begins " +
                   std::string(g.nameOf(p.nonterminal)) + " begins " + (one ? "it" : "them") +
                   " too";
        // It takes two productions to share a beginning, so a list of one or none adds nothing.
        if (p.sharing.size() > 1)
            out += "; productions " + numbers(p.sharing) + " both begin with " +
                   grammar::termText(g, p.terminal) + ", which alone cannot tell them apart";
        return out;
    }

    // lr1Apart chooses the reason: either LR(1)'s finer states would settle the conflict, or more
    // lookahead may be needed, which the wording leaves open.
    std::string operator()(const said::lrOwnSentences& p) const {
        return "each action has a sentence of its own, and " + unambiguousText(p.by, p.longest) +
               (p.lr1Apart ? ": LR(1)'s states, which keep apart the ways into this one, tell "
                             "them apart"
                           : ": the parse may need to see more than one lexeme ahead here");
    }

  private:
    const grammar::grammar& g;
    const grammar::counterexample& c;
    const std::vector<std::string>& ways;

    // The opening shared by the two undecided wordings. It ends without punctuation so that each
    // can add its own reason after a colon.
    std::string whether(std::size_t way) const {
        return "undecided within the search's bound whether a sentence needs " + ways[way];
    }
};

}  // namespace

// Clauses keep the order of why, with a semicolon between them and none at either end; an empty
// why gives an empty string.
std::string counterWhyText(const grammar::grammar& g, const grammar::counterexample& c,
                           const std::vector<std::string>& ways) {
    const writer words(g, c, ways);
    std::string out;
    for (const grammar::whyPart& part : c.why)
        out += (out.empty() ? "" : "; ") + std::visit(words, part);
    return out;
}

}  // namespace exprlab
