#include "exprtrace/explain.h"

#include "lexer/terminal.h"

#include <utility>

namespace exprtrace {

namespace {

// The walk going on with one terminal, asked by passOf as the real walk is:
// it accepts the terminal where a state reads it, or where the outermost
// return finds the text ended. afterRead: the first state has read already
// and goes on past its read.
struct probe {
    const tablecheck::graphData& g;
    std::int32_t term;
    bool afterRead;
    std::vector<std::int32_t> stack;
    bool accepted = false;

    bool hit(std::uint32_t state) const { return grammar::holds(g.choices[state], term); }
    bool read(std::int32_t required) {
        if (std::exchange(afterRead, false))
            return true;
        accepted = required == term;
        return false;
    }
    void push(std::int32_t resume) { stack.push_back(resume); }
    std::uint32_t pop() {
        if (stack.empty()) {
            accepted = term == lexer::termEnd;
            return tablecheck::stopped;
        }
        const auto resume = static_cast<std::uint32_t>(stack.back());
        stack.pop_back();
        return resume;
    }
};

// A walk that reads nothing passes each state at most once before it
// returns or reads, or the graph has a loop that reads nothing, which no
// graph made from a grammar without left recursion has: as many passes as
// states, and as many again for each entry on the stack, are enough.
bool accepts(const tablecheck::graphData& g, std::int32_t term, std::uint32_t state, bool afterRead,
             std::vector<std::int32_t> stack) {
    const std::size_t passes = (stack.size() + 2) * g.size();
    probe walk{g, term, afterRead, std::move(stack)};
    for (std::size_t pass = 0; pass < passes && state < g.size(); ++pass)
        state = tablecheck::passOf(g, state, g.entries[state], walk);
    return walk.accepted;
}

}  // namespace

std::string termName(std::int32_t term) {
    return term >= 0 && term < lexer::terminalCnt
               ? lexer::terminals[static_cast<std::size_t>(term)].shortName
               : "error";
}

std::string termLongName(std::int32_t term) {
    return term >= 0 && term < lexer::terminalCnt
               ? lexer::terminals[static_cast<std::size_t>(term)].name
               : "rejected character";
}

std::string listed(const std::vector<std::int32_t>& terms) {
    std::string out;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::string name = termLongName(terms[i]);
        out += (i == 0                  ? ""
                : i + 1 == terms.size() ? " or "
                                        : ", ") +
               (lexer::isWord(terms[i]) ? "\"" + name + "\"" : name);
    }
    return out;
}

std::vector<std::int32_t> membersOf(grammar::termSet members) {
    std::vector<std::int32_t> out;
    for (std::int32_t t = 0; t < grammar::maxTerminals; ++t)
        if (grammar::holds(members, t))
            out.push_back(t);
    return out;
}

grammar::termSet termsOf(const std::vector<std::int32_t>& terms) {
    return grammar::setOf(terms);
}

std::string setLabel(grammar::termSet members) {
    std::string out;
    for (const std::int32_t t : membersOf(members))
        out += (out.empty() ? "" : " ") + termName(t);
    return "{" + out + "}";
}

std::string kindName(tablecheck::stateKind kind) {
    return tablecheck::kindNames[static_cast<std::size_t>(kind)];
}

std::vector<std::int32_t> acceptable(const tablecheck::graphData& g, std::uint32_t state,
                                     bool afterRead, const std::vector<std::int32_t>& stack) {
    std::vector<std::int32_t> out;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        if (accepts(g, t, state, afterRead, stack))
            out.push_back(t);
    return out;
}

}  // namespace exprtrace
