#include "callcheck/stackmeter.h"

#include "driver/stackroom.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

// Under valgrind, stack memory below the stack pointer is no longer the
// program's to read; the meter says that it reads memory of its own. Without
// valgrind's headers, or outside valgrind, this is nothing.
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_DEFINED(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace callcheck {

namespace {

std::size_t pageSize() {
    return static_cast<std::size_t>(getpagesize());
}

// The frames of reset() and used() themselves stay out of what they wipe
// and read.
constexpr std::size_t ownFrames = 512;

// Pages below the stack that nothing has touched are not resident: the
// first byte of the lowest resident page of [from, from + n), or from + n.
unsigned char* firstResident(unsigned char* from, std::size_t n) {
    constexpr std::size_t batch = 64;
    std::array<unsigned char, batch> resident{};
    const std::size_t page = pageSize();
    for (std::size_t done = 0; done < n; done += batch * page) {
        const std::size_t span = std::min(n - done, batch * page);
        if (mincore(from + done, (span + page - 1) / page * page, resident.data()) != 0)
            return from + done;
        for (std::size_t i = 0; i * page < span; ++i)
            if ((resident[i] & 1U) != 0)
                return from + done + i * page;
    }
    return from + n;
}

}  // namespace

// A guard page below the stack turns an overflow into a fault at once
// instead of a write into whatever lies below.
stackMeter::stackMeter(std::size_t size)
    : bytes((size + pageSize() - 1) / pageSize() * pageSize()) {
    const std::size_t page = pageSize();
    void* m = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED)
        return;
    mapping = static_cast<unsigned char*>(m);
    // Residency tells touched pages from untouched ones: a huge page would
    // make untouched ones resident too.
    (void)madvise(mapping, bytes + page, MADV_NOHUGEPAGE);
    (void)mprotect(mapping, page, PROT_NONE);
    base = mapping + page;
}

// The region ends a little below the frame that makes it, so that the
// frames of the work itself stand in it.
stackMeter stackMeter::onCaller(std::size_t size) {
    const char marker = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(&marker);
    const std::uintptr_t pageMask = pageSize() - 1;
    const std::uintptr_t low = (here - size) & ~pageMask;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an address within the caller's stack
    return {reinterpret_cast<unsigned char*>(low),
            static_cast<std::size_t>(here - low) & ~std::size_t{63}};
}

stackMeter::~stackMeter() {
    if (mapping != nullptr)
        munmap(mapping, bytes + pageSize());
}

int stackMeter::run(const std::function<void()>& work) const {
    if (!ok())
        return ENOMEM;
    if (mapping == nullptr) {
        work();
        return 0;
    }
    return driver::runOnMemory(base, bytes, work);
}

// The words below the caller's own frames, from the lowest page the work
// has touched; empty and null when the caller stands too near the bottom.
std::span<std::uint64_t> stackMeter::touchedBelow(const void* caller) const {
    const auto here = reinterpret_cast<std::uintptr_t>(caller);
    const auto low = reinterpret_cast<std::uintptr_t>(base);
    if (here < low + ownFrames)
        return {};
    unsigned char* end = base + ((here - ownFrames - low) & ~std::uintptr_t{7});
    unsigned char* from = firstResident(base, static_cast<std::size_t>(end - base));
    (void)VALGRIND_MAKE_MEM_DEFINED(from, end - from);
    return {reinterpret_cast<std::uint64_t*>(from), static_cast<std::size_t>(end - from) / 8};
}

// The memory below the caller is the meter's own and no live frame's:
// written and read directly, not as the stack the sanitizer watches.
[[gnu::noinline, gnu::no_sanitize_address]] void stackMeter::reset() const {
    const char marker = 0;
    // Word by word, not through memset: a sanitizer's memset would check the
    // memory as the stack it watches.
    const std::span<std::uint64_t> touched = touchedBelow(&marker);
    volatile std::uint64_t* words = touched.data();
    for (std::size_t i = 0; i < touched.size(); ++i)
        words[i] = 0;
}

// The first byte from the bottom that is not zero is how far the work went
// (a zero it wrote there is missed, a few bytes at most).
[[gnu::noinline, gnu::no_sanitize_address]] std::size_t stackMeter::used() const {
    const char marker = 0;
    const std::span<std::uint64_t> words = touchedBelow(&marker);
    if (words.data() == nullptr)
        return bytes;
    std::size_t i = 0;
    while (i < words.size() && words[i] == 0)
        ++i;
    const auto* deepest = reinterpret_cast<const unsigned char*>(words.data() + i);
    const auto* end = reinterpret_cast<const unsigned char*>(words.data() + words.size());
    while (deepest != end && *deepest == 0)
        ++deepest;
    return static_cast<std::size_t>(base + bytes - deepest);
}

}  // namespace callcheck
