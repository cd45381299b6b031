#include "exprtrace/explain.h"

#include "callcheck/parser.h"
#include "tablecheck/syntaxgraph.h"

#include "lexer/terminal.h"

#include <algorithm>
#include <array>

namespace exprtrace {

namespace {

bool inChoice(std::uint32_t k, std::int32_t term) {
    const auto& members = tablecheck::choiceMembers[k];
    return std::find(members.begin(), members.end(), term) != members.end();
}

// One terminal through the table until it is read, fails or the walk ends.
// The graph has no loop that reads nothing, so a few hundred passes do.
bool accepts(std::int32_t term, std::uint32_t state, bool afterRead,
             std::vector<std::int32_t> stack) {
    using namespace tablecheck;
    for (int pass = 0; pass < 1000 && state < st.size(); ++pass) {
        const std::int32_t e = st[state];
        if (isChoice(state)) {
            state = inChoice(state, term) ? nextOf(e) : triesNext(e) ? state + 1 : outside;
            continue;
        }
        if (reads(e) && !afterRead)
            return requiredTerm[state] == term;
        afterRead = false;
        if (calls(e))
            stack.push_back(static_cast<std::int32_t>(state) + 1);
        if (!returns(e)) {
            state = nextOf(e);
        } else if (stack.empty()) {
            return term == lexer::termEnd;
        } else {
            state = static_cast<std::uint32_t>(stack.back());
            stack.pop_back();
        }
    }
    return false;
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
    using namespace tablecheck;
    const std::int32_t e = st[state];
    if (isChoice(state))
        return "choice";
    if (reads(e))
        return returns(e) ? "accept-return" : "accept";
    if (calls(e))
        return "call";
    return returns(e) ? "return" : "jump";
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
