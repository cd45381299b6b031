#include "callcheck/stackmeter.h"

#include "driver/stackroom.h"

#include <sys/mman.h>
#include <unistd.h>

// Under valgrind, stack memory a thread has left is no longer the program's
// to read; the meter says that it reads its own memory. Without valgrind's
// headers, or outside valgrind, this is nothing.
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_DEFINED(address, bytes) ((void)(address), (void)(bytes))
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace callcheck {

namespace {

std::size_t pageSize() {
    return static_cast<std::size_t>(getpagesize());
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
    // Residency is how touched pages are told apart: a huge page would make
    // untouched ones resident too.
    (void)madvise(mapping, bytes + page, MADV_NOHUGEPAGE);
    (void)mprotect(mapping, page, PROT_NONE);
    base = mapping + page;
}

stackMeter::~stackMeter() {
    if (mapping != nullptr)
        munmap(mapping, bytes + pageSize());
}

int stackMeter::run(const std::function<void()>& work, std::size_t& used) {
    used = 0;
    if (!ok())
        return ENOMEM;
    if (const int rc = driver::runOnMemory(base, bytes, work); rc != 0)
        return rc;
    used = touched();
    wipe(used);
    return 0;
}

// The stack grows down from base + bytes. Pages never touched are not
// resident; in the lowest resident page the first byte that is not zero is
// how far the work went (a zero it wrote there is missed, a few bytes at most).
std::size_t stackMeter::touched() const {
    const std::size_t page = pageSize();
    (void)VALGRIND_MAKE_MEM_DEFINED(base, bytes);
    std::vector<unsigned char> resident(bytes / page);
    if (mincore(base, bytes, resident.data()) != 0)
        return bytes;
    const auto first = std::find_if(resident.begin(), resident.end(),
                                    [](unsigned char r) { return (r & 1U) != 0; });
    const auto from = static_cast<std::size_t>(first - resident.begin()) * page;
    const unsigned char* low =
        std::find_if(base + from, base + bytes, [](unsigned char b) { return b != 0; });
    return static_cast<std::size_t>(base + bytes - low);
}

// Zero again what the work touched, so that the next run reads only its own.
void stackMeter::wipe(std::size_t used) {
    const std::size_t page = pageSize();
    const std::size_t from = (bytes - used) / page * page;
    std::memset(base + from, 0, bytes - from);
}

}  // namespace callcheck
