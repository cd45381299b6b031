#include "exprtrace/explain.h"

#include "callcheck/parser.h"
#include "tablecheck/syntaxgraph.h"

#include "lexer/terminal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace exprtrace {

namespace {

bool inChoice(std::uint32_t k, std::int32_t term) {
    const auto& members = tablecheck::choiceMembers[k];
    return std::find(members.begin(), members.end(), term) != members.end();
}

// The walk going on with one terminal, asked by passOf as the real walk is:
// it accepts the terminal where a state reads it, or where the outermost
// return finds the text ended. afterRead: the first state has read already
// and goes on past its read.
struct probe {
    std::int32_t term;
    bool afterRead;
    std::vector<std::int32_t> stack;
    bool accepted = false;

    bool hit(std::uint32_t state) const { return inChoice(state, term); }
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

// The graph has no loop that reads nothing, so a few hundred passes do.
bool accepts(std::int32_t term, std::uint32_t state, bool afterRead,
             std::vector<std::int32_t> stack) {
    probe walk{term, afterRead, std::move(stack)};
    for (int pass = 0; pass < 1000 && state < tablecheck::st.size(); ++pass)
        state = tablecheck::passOf(state, tablecheck::st[state], walk);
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

std::vector<std::int32_t> choiceList(std::uint32_t k) {
    std::vector<std::int32_t> out;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        if (inChoice(k, t))
            out.push_back(t);
    return out;
}

std::vector<std::int32_t> descentList(std::uint32_t k) {
    const auto& members = callcheck::setTable[k].members;
    std::vector<std::int32_t> out;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        if (std::find(members.begin(), members.end(), t) != members.end())
            out.push_back(t);
    return out;
}

std::string setLabel(const std::vector<std::int32_t>& members) {
    std::string out;
    for (const std::int32_t t : members)
        out += (out.empty() ? "" : " ") + termName(t);
    return "{" + out + "}";
}

std::string kindOf(std::uint32_t state) {
    const auto kind = tablecheck::kindOf(state, tablecheck::st[state]);
    return tablecheck::kindNames[static_cast<std::size_t>(kind)];
}

std::vector<std::int32_t> acceptable(std::uint32_t state, bool afterRead,
                                     const std::vector<std::int32_t>& stack) {
    std::vector<std::int32_t> out;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        if (accepts(t, state, afterRead, stack))
            out.push_back(t);
    return out;
}

}  // namespace exprtrace
