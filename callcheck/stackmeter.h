// stackMeter: runs work on a thread whose stack is memory of its own and
// reads afterwards how deep the work went. The recursive check measures with
// it what one nesting level costs in the build that is running, instead of
// guessing for the worst build.
#pragma once

#include <cstddef>
#include <functional>

namespace callcheck {

class stackMeter {
  public:
    // Reserves size bytes of stack; ok() tells whether they could be had.
    explicit stackMeter(std::size_t size);
    stackMeter(const stackMeter&) = delete;
    stackMeter& operator=(const stackMeter&) = delete;
    ~stackMeter();

    bool ok() const { return base != nullptr; }

    // Runs work on the meter's stack and waits for it. Answers 0 and sets
    // used to the bytes of stack it touched, or an errno value when no
    // thread could be started. An exception thrown by work is thrown here.
    int run(const std::function<void()>& work, std::size_t& used);

  private:
    unsigned char* mapping = nullptr;  // the guard page, then the stack
    unsigned char* base = nullptr;     // lowest byte of the stack
    std::size_t bytes;

    std::size_t touched() const;
    void wipe(std::size_t used);
};

}  // namespace callcheck
