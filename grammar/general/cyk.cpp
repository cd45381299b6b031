/*
 * Fills a triangular table by span length, shortest first. Single lexemes come from the terminal
 * rules; a longer span joins two shorter ones through a pair rule. While the table is built each
 * cell is kept twice: as a bit set, to test the right part for membership, and as a list in the
 * result, walked for the left part. The list is written after the bit set is filled, so shorter
 * lengths must be finished first.
 */
#include "grammar/general/cyk.h"

#include <algorithm>

namespace grammar {

namespace {

// A cell as a set of nonterminals, a bit each.
class nameSet {
  public:
    // Rounded up to whole words: 64 names take one, 65 take two.
    explicit nameSet(std::size_t n) : bits((n + 63) / 64, 0) {}
    void add(std::int32_t k) { bits[at(k) / 64] |= std::uint64_t{1} << (at(k) % 64); }
    bool has(std::int32_t k) const {
        return ((bits[at(k) / 64] >> (at(k) % 64)) & std::uint64_t{1}) != 0;
    }

  private:
    std::vector<std::uint64_t> bits;
    static std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }
};

}  // namespace

cykTable cyk(const normalForm& f, const std::vector<symbol>& text, std::size_t longest,
             std::size_t bound) {
    cykTable t;
    const std::size_t n = text.size();
    if (n == 0) {
        t.sentence = f.empty;
        return t;
    }
    if (n > longest) {
        t.tooLong = true;
        return t;
    }
    const std::size_t names = f.names.size();
    // The pair rules by their first nonterminal.
    std::vector<std::vector<std::array<std::int32_t, 3>>> byFirst(names);
    for (const auto& r : f.pairRules)
        byFirst[static_cast<std::size_t>(r[1])].push_back(r);
    std::vector<std::vector<nameSet>> sets(n);
    t.cells.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        sets[i].assign(n - i, nameSet(names));
        t.cells[i].resize(n - i);
        for (const auto& [a, term] : f.terminalRules)
            if (term == text[i])
                sets[i][0].add(a);
    }
    // A cell's members listed once it is filled: the splits of a longer
    // span go through the members of the shorter ones.
    const auto listed = [&](std::size_t i, std::size_t l) {
        for (std::size_t a = 0; a < names; ++a)
            if (sets[i][l - 1].has(static_cast<std::int32_t>(a)))
                t.cells[i][l - 1].push_back(static_cast<std::int32_t>(a));
    };
    for (std::size_t i = 0; i < n; ++i)
        listed(i, 1);
    std::size_t work = 0;
    for (std::size_t l = 2; l <= n && !t.bounded; ++l)
        for (std::size_t i = 0; i + l <= n && !t.bounded; ++i) {
            for (std::size_t k = 1; k < l && !t.bounded; ++k)
                for (const std::int32_t b : t.cells[i][k - 1])
                    for (const auto& r : byFirst[static_cast<std::size_t>(b)]) {
                        if (++work > bound) {
                            // The break leaves only the loop over rules; the loops over k, i and l
                            // stop by the flag, and the cell listed next may lack members.
                            t.bounded = true;
                            break;
                        }
                        // The right part is the other l - k lexemes from i + k: for i = 0, l = 3,
                        // k = 1 it is sets[1][1], two lexemes from lexeme 1.
                        if (sets[i + k][l - k - 1].has(r[2]))
                            sets[i][l - 1].add(r[0]);
                    }
            listed(i, l);
        }
    // A bounded run gives false here whatever was found, so false is a rejection only when bounded
    // is unset.
    t.sentence = !t.bounded && sets[0][n - 1].has(0);
    return t;
}

}  // namespace grammar
