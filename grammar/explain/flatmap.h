// flatMap: a hash map from small keys to small values in one array, by
// open addressing with linear probing. The searches for examples and
// sentences insert hundreds of thousands of entries and never remove one;
// a node for each, as the standard map makes, costs an allocation each and
// most of their time. Cleared, it keeps its slots for the next search,
// unless that one left most of them empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace grammar {

template <class keyT, class valueT, class hashT> class flatMap {
  public:
    // The value of k, or null.
    valueT* find(const keyT& k) {
        if (slots.empty())
            return nullptr;
        for (std::size_t s = first(k);; s = (s + 1) & (slots.size() - 1)) {
            if (slots[s].age != age)
                return nullptr;
            if (slots[s].key == k)
                return &slots[s].value;
        }
    }
    // The value of k, made v where k is new; and whether it was. Grown
    // first, so that one probe finds it or its place.
    std::pair<valueT*, bool> emplace(const keyT& k, valueT v) {
        if (2 * (count + 1) > slots.size())
            grow();
        for (std::size_t s = first(k);; s = (s + 1) & (slots.size() - 1)) {
            if (slots[s].age != age) {
                slots[s] = {k, std::move(v), age};
                ++count;
                return {&slots[s].value, true};
            }
            if (slots[s].key == k)
                return {&slots[s].value, false};
        }
    }
    std::size_t size() const { return count; }

    // Empty again: every slot of an older age is free. Slots mostly left
    // free go, so that a small search works in a small table.
    void clear() {
        if (8 * count < slots.size())
            slots = std::vector<slot>();
        count = 0;
        // Past the last age, every slot is made free by hand once.
        if (age == std::numeric_limits<std::uint32_t>::max()) {
            for (slot& s : slots)
                s.age = 0;
            age = 0;
        }
        ++age;
    }

  private:
    struct slot {
        keyT key{};
        valueT value{};
        std::uint32_t age = 0;  // in use where it is the map's
    };
    std::vector<slot> slots;
    std::size_t count = 0;
    std::uint32_t age = 1;

    std::size_t first(const keyT& k) const { return hashT{}(k) & (slots.size() - 1); }
    valueT* place(const keyT& k, valueT v) {
        std::size_t s = first(k);
        while (slots[s].age == age)
            s = (s + 1) & (slots.size() - 1);
        slots[s] = {k, std::move(v), age};
        return &slots[s].value;
    }
    void grow() {
        std::vector<slot> old(slots.empty() ? 64 : 2 * slots.size());
        old.swap(slots);
        for (slot& s : old)
            if (s.age == age)
                (void)place(s.key, std::move(s.value));
    }
};

// Every bit of a 64-bit key mixed into the low ones, which pick the slot.
struct mixed64 {
    std::size_t operator()(std::uint64_t k) const {
        std::uint64_t h = (k ^ (k >> 33U)) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33U;
        return static_cast<std::size_t>(h ^ (h >> 32U));
    }
};

}  // namespace grammar
