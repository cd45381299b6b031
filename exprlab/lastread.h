// What a run that failed would have taken next: the stack as it stood at
// its last read, kept by what was popped below that height since (it grows
// with the nesting, not with the steps), and a stack that pops into it
// without changing it, so that each terminal can be tried from there in
// turn. A table-driven parse reduces, or expands empty productions, on a
// lookahead before it meets the error: the cell it fails in knows less than
// the place where it last read.
#pragma once

#include <cstddef>
#include <vector>

namespace exprlab {

template <class entry> class atLastRead {
  public:
    // A lexeme was read onto a stack of height entries.
    void read(std::size_t height) {
        low = height;
        popped.clear();
    }
    // The top of the stack is about to be popped.
    void popping(const std::vector<entry>& stack) {
        if (stack.size() - 1 < low) {
            popped.push_back(stack.back());
            low = stack.size() - 1;
        }
    }
    // The stack as it stood at the last read, from the one there is now.
    std::vector<entry> stackOf(const std::vector<entry>& now) const {
        std::vector<entry> out(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(
                                                              low < now.size() ? low : now.size()));
        out.insert(out.end(), popped.rbegin(), popped.rend());
        return out;
    }

  private:
    std::size_t low = 0;
    std::vector<entry> popped;  // the highest first
};

// A stack over a base it leaves as it is.
template <class entry> class overlay {
  public:
    explicit overlay(const std::vector<entry>& base) : base(base), kept(base.size()) {}
    std::size_t size() const { return kept + above.size(); }
    bool empty() const { return size() == 0; }
    entry top() const { return above.empty() ? base[kept - 1] : above.back(); }
    void pop() {
        if (above.empty())
            --kept;
        else
            above.pop_back();
    }
    void push(entry e) { above.push_back(e); }
    // The same, by the names of a vector, for what works on either.
    entry back() const { return top(); }
    void pop_back() { pop(); }
    void push_back(entry e) { push(e); }

  private:
    const std::vector<entry>& base;
    std::size_t kept;  // the entries of the base still under
    std::vector<entry> above;
};

}  // namespace exprlab
