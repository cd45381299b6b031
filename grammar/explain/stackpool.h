// stackPool: the stacks of a search as chains that share their older
// parts, each part made once, so that a configuration costs a number
// however deep its stack, and two configurations with one stack hold the
// same number. The searches for examples and for sentences keep their
// stacks (of states, of symbols) and the texts they read in one each.
#pragma once

#include "grammar/explain/flatmap.h"
#include "grammar/limits.h"
#include "grammar/sets/properties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grammar {

class stackPool {
  public:
    struct part {
        std::int32_t top;
        std::int32_t below;
        std::int32_t size;
        std::int32_t owed;  // lexemes its symbols still derive, at least
        bool dead;          // a symbol of it derives no text at all
    };

    // The stack 0 is the empty one. owes: the lexemes top derives at
    // least, < 0 where it derives no text.
    std::int32_t pushed(std::int32_t below, std::int32_t top, std::int32_t owes = 0) {
        const std::uint64_t key =
            static_cast<std::uint64_t>(below) << 32U | static_cast<std::uint32_t>(top);
        const auto [id, fresh] = made.emplace(key, static_cast<std::int32_t>(parts.size()));
        if (!fresh)
            return *id;
        const part& under = (*this)[below];
        parts.push_back({top, below, under.size + 1,
                         lexemesPlus(under.owed, owes < 0 ? maxExampleLexemes + 1 : owes),
                         under.dead || owes < 0});
        return *id;
    }
    std::int32_t popped(std::int32_t id, std::size_t n) const {
        for (; n > 0; --n)
            id = (*this)[id].below;
        return id;
    }
    const part& operator[](std::int32_t id) const { return parts[static_cast<std::size_t>(id)]; }
    // The empty stack alone again, the room kept.
    void clear() {
        parts.resize(1);
        made.clear();
    }

  private:
    std::vector<part> parts{{-1, 0, 0, 0, false}};
    flatMap<std::uint64_t, std::int32_t, mixed64> made;
};

// One stack of a pool seen from its top as a vector is (size, back,
// pop_back, push_back), for what works on either: a pop moves to the part
// below, a push makes or finds the part above.
struct pooledStack {
    stackPool& pool;
    std::int32_t id;

    std::size_t size() const { return static_cast<std::size_t>(pool[id].size); }
    std::int32_t back() const { return pool[id].top; }
    void pop_back() { id = pool[id].below; }
    void push_back(std::int32_t top) { id = pool.pushed(id, top); }
};

}  // namespace grammar
