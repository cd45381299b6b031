// WTStack: the return stack of the table walk, a last-in first-out stack of
// resume states with no fixed capacity.
#pragma once

#include <deque>
#include <stack>

namespace tablecheck {

template <class T> class WTStack {
  public:
    void push(const T& value) { items.push(value); }
    // The stack must not be empty.
    T pop() {
        T top = items.top();
        items.pop();
        return top;
    }
    int size() const { return static_cast<int>(items.size()); }

  private:
    std::stack<T, std::deque<T>> items;
};

}  // namespace tablecheck
