// seq: a growable array that also works in constant expressions, so that
// one piece of code analyses the built-in grammar while the programs are
// compiled and any grammar a learner types while the lab runs. The
// standard vector cannot do the first here: neither clang 14 on
// libstdc++ 12 nor emscripten's libc++ evaluates it in a constant
// expression. Only what the analyses use is offered.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>

namespace grammar {

// The filling constructors delegate to the empty one, so that where a copy
// of an item throws, what was made before it is destroyed and released.
template <class T> class seq {
  public:
    constexpr seq() = default;
    constexpr seq(std::initializer_list<T> items) : seq() {
        reserve(items.size());
        for (const T& item : items)
            push_back(item);
    }
    constexpr seq(std::size_t n, const T& value) : seq() { resize(n, value); }
    constexpr seq(const seq& other) : seq() {
        reserve(other.count);
        for (const T& item : other)
            push_back(item);
    }
    constexpr seq(seq&& other) noexcept { swap(other); }
    constexpr seq& operator=(const seq& other) {
        if (this != &other) {
            seq copy(other);
            swap(copy);
        }
        return *this;
    }
    constexpr seq& operator=(seq&& other) noexcept {
        seq taken(std::move(other));
        swap(taken);
        return *this;
    }
    constexpr ~seq() {
        clear();
        if (items != nullptr)
            std::allocator<T>().deallocate(items, room);
    }

    constexpr void swap(seq& other) noexcept {
        std::swap(items, other.items);
        std::swap(count, other.count);
        std::swap(room, other.room);
    }

    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr T& operator[](std::size_t i) { return items[i]; }
    constexpr const T& operator[](std::size_t i) const { return items[i]; }
    constexpr T& back() { return items[count - 1]; }
    constexpr const T& back() const { return items[count - 1]; }
    constexpr T* begin() { return items; }
    constexpr T* end() { return items + count; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + count; }

    constexpr void reserve(std::size_t wanted) {
        if (wanted <= room)
            return;
        T* moved = std::allocator<T>().allocate(wanted);
        for (std::size_t i = 0; i < count; ++i) {
            std::construct_at(moved + i, std::move(items[i]));
            std::destroy_at(items + i);
        }
        if (items != nullptr)
            std::allocator<T>().deallocate(items, room);
        items = moved;
        room = wanted;
    }
    constexpr void push_back(T item) {
        if (count == room)
            reserve(room == 0 ? 4 : 2 * room);
        std::construct_at(items + count, std::move(item));
        ++count;
    }
    constexpr void pop_back() { std::destroy_at(items + --count); }
    // Grows as push_back does, so that growing by a row at a time costs
    // no more than pushing its items.
    constexpr void resize(std::size_t n, const T& value = T()) {
        reserve(n > room && n < 2 * room ? 2 * room : n);
        while (count > n)
            pop_back();
        while (count < n)
            push_back(value);
    }
    constexpr void clear() {
        while (count > 0)
            pop_back();
    }

    constexpr bool contains(const T& item) const { return find(item) < count; }
    // Where item is, or size() when it is not there.
    constexpr std::size_t find(const T& item) const {
        for (std::size_t i = 0; i < count; ++i)
            if (items[i] == item)
                return i;
        return count;
    }

    friend constexpr bool operator==(const seq& a, const seq& b) {
        if (a.count != b.count)
            return false;
        for (std::size_t i = 0; i < a.count; ++i)
            if (!(a.items[i] == b.items[i]))
                return false;
        return true;
    }

  private:
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
};

}  // namespace grammar
