// WTStack: the return stack of the table walk, a last-in first-out stack of
// resume states with no fixed capacity.
#pragma once

#include <deque>
#include <stack>

namespace tablecheck {

template <class T> class WTStack {
  public:
    void push(const T& value) {
        items.push(value);
        ++count;
    }
    // The stack must not be empty.
    T pop() {
        T top = items.top();
        items.pop();
        --count;
        return top;
    }
    // Asked before every pop: kept as a count, where the double-ended queue
    // would work it out from its blocks each time.
    int size() const { return count; }

  private:
    std::stack<T, std::deque<T>> items;
    int count = 0;
};

}  // namespace tablecheck
