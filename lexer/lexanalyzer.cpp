#include "lexer/lexanalyzer.h"

#include "lexer/facodes.h"
#include "lexer/terminal.h"

#include <algorithm>
#include <array>

namespace lexer {

std::int32_t lCnt = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

struct arcRow {
    std::int32_t state;
    std::int32_t target;
    const char* chars;  // empty: a default arc
};

constexpr std::int32_t stateCnt = 6;

// The expression graph, one row per arc in arc order. Every state is built
// with exactly as many slots as it has rows here.
constexpr std::array<arcRow, 13> expressionArcs{{
    {0, 1, "0123456789"},                  // start: a number begins
    {0, 2, "abcdefghijklmnopqrstuvwxyz"},  // start: an identifier begins
    {0, 3, "()"},                          // start: a parenthesis
    {0, 4, "-+*/"},                        // start: an operator
    {0, 5, " \n\r\t"},                     // start: blanks begin
    {1, faNumber, ""},                     // number: anything else ends it
    {1, 1, "0123456789"},                  // number: goes on
    {2, faIdent, ""},                      // identifier: anything else ends it
    {2, 2, "abcdefghijklmnopqrstuvwxyz"},  // identifier: goes on
    {3, faParen, ""},                      // parenthesis: always one character
    {4, faOperator, ""},                   // operator: always one character
    {5, faBlanks, ""},                     // blanks: anything else ends them
    {5, 5, " \n\r\t"},                     // blanks: go on
}};

// Each state is held by a unique_ptr from the moment it exists, so a failed
// allocation part way releases everything built so far. Every state is
// built with exactly as many slots as it has rows.
template <class rows> void install(fAutomat& fa, std::int32_t stateCnt, const rows& arcs) {
    for (std::int32_t s = 0; s < stateCnt; ++s) {
        const auto count = std::count_if(arcs.begin(), arcs.end(),
                                         [&](const auto& row) { return row.state == s; });
        auto state = std::make_unique<faState>(static_cast<std::int32_t>(count));
        for (const auto& row : arcs)
            if (row.state == s)
                state->setArc(row.target, row.chars);
        fa.setState(static_cast<std::uint32_t>(s), std::move(state));
    }
}

}  // namespace

lexAnalyzer::lexAnalyzer(textReader& reader) : fa(std::make_unique<fAutomat>(stateCnt, reader)) {
    install(*fa, stateCnt, expressionArcs);
}

lexAnalyzer::lexAnalyzer(textReader& reader, const lexerGraph& graph)
    : fa(std::make_unique<fAutomat>(graph.states, reader)) {
    install(*fa, graph.states, graph.arcs);
}

lexerGraph expressionGraph() {
    lexerGraph g{stateCnt, {}};
    for (const arcRow& row : expressionArcs)
        g.arcs.push_back({row.state, row.target, row.chars});
    return g;
}

}  // namespace lexer
