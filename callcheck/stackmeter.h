// stackMeter: a thread whose whole stack is memory of the meter's own, and a
// way for the work on it to read how deep a piece of it went. The recursive
// check measures with it what one nesting level costs in the build that is
// running, instead of guessing for the worst build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace callcheck {

class stackMeter {
  public:
    // Reserves size bytes of stack; ok() tells whether they could be had.
    explicit stackMeter(std::size_t size);
    // The size bytes of the caller's own stack below its frame, for when no
    // thread can be had: run then works on the caller's stack, which must
    // have that much room.
    static stackMeter onCaller(std::size_t size);
    stackMeter(const stackMeter&) = delete;
    stackMeter& operator=(const stackMeter&) = delete;
    ~stackMeter();

    bool ok() const { return base != nullptr; }

    // Runs work on the meter's thread and waits for it, or on the caller's
    // stack. Answers 0, or the errno value that kept the thread from
    // starting. An exception thrown by work is thrown here.
    int run(const std::function<void()>& work) const;

    // On the meter's thread: forgets what has been touched below the caller,
    // so that used() afterwards reads only what the caller calls next.
    void reset() const;
    // On the meter's thread: how many bytes from the top of the stack the
    // deepest call since reset() reached.
    std::size_t used() const;

  private:
    stackMeter(unsigned char* low, std::size_t size) : base(low), bytes(size) {}
    std::span<std::uint64_t> touchedBelow(const void* caller) const;

    unsigned char* mapping = nullptr;  // the guard page, then the stack; null on the caller's
    unsigned char* base = nullptr;     // lowest byte of the stack
    std::size_t bytes;
};

}  // namespace callcheck
