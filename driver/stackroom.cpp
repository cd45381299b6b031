#include "driver/stackroom.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>

namespace driver {

namespace {

// The kernel maps this much stack below the arguments when the program
// starts. Growing beyond it needs address space, and a growth that a limit
// refuses is a fault, not an error that can be reported.
constexpr std::size_t startStack = std::size_t{96} << 10;

struct job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

extern "C" void* runJob(void* arg) {
    auto* j = static_cast<job*>(arg);
    // Carried over to the waiting caller: an exception must not end the
    // thread, it belongs to whoever asked for the work.
    try {
        (*j->work)();
    } catch (...) {
        j->error = std::current_exception();
    }
    return nullptr;
}

// Starts a thread whose stack setStack(attr) describes, waits for it and
// throws what the work threw. Answers the errno value of a refused start or
// stack, else 0.
template <class setter> int runWith(setter setStack, const std::function<void()>& work) {
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0)
        return rc;
    job j{&work, nullptr};
    pthread_t thread{};
    int rc = setStack(attr);
    if (rc == 0)
        rc = pthread_create(&thread, &attr, runJob, &j);
    pthread_attr_destroy(&attr);
    if (rc != 0)
        return rc;
    pthread_join(thread, nullptr);
    if (j.error)
        std::rethrow_exception(j.error);
    return 0;
}

std::size_t mainStackTop() {
    const auto execfn = getauxval(AT_EXECFN);
    if (execfn == 0)
        return 0;
    // The program's file name is the last thing the kernel put on the stack.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): getauxval hands addresses over as integers
    const auto end = execfn + std::strlen(reinterpret_cast<const char*>(execfn)) + 1;
    const auto page = static_cast<std::size_t>(getpagesize());
    return (end + page - 1) / page * page;
}

std::size_t mainRoom(std::uintptr_t here) {
    const std::size_t top = mainStackTop();
    if (here >= top)
        return 0;
    const std::size_t used = top - here;
    rlimit stack{};
    rlimit space{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || getrlimit(RLIMIT_AS, &space) != 0)
        return 0;
    std::size_t limit =
        stack.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::size_t>::max() : stack.rlim_cur;
    if (space.rlim_cur != RLIM_INFINITY)
        limit = std::min(limit, used + startStack);
    return used < limit ? limit - used : 0;
}

std::size_t threadRoom(std::uintptr_t here) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const int rc = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    const auto bottom = reinterpret_cast<std::uintptr_t>(low);
    return rc == 0 && here > bottom ? here - bottom : 0;
}

}  // namespace

std::size_t callerRoom() {
    const char marker = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(&marker);
    return getpid() == gettid() ? mainRoom(here) : threadRoom(here);
}

void oneArena() {
    (void)mallopt(M_ARENA_MAX, 1);
}

int runOnStack(std::size_t bytes, const std::function<void()>& work) {
    const auto least = static_cast<std::size_t>(sysconf(_SC_THREAD_STACK_MIN));
    return runWith(
        [&](pthread_attr_t& attr) {
            return pthread_attr_setstacksize(&attr, std::max(bytes, least));
        },
        work);
}

int runOnMemory(void* low, std::size_t bytes, const std::function<void()>& work) {
    return runWith([&](pthread_attr_t& attr) { return pthread_attr_setstack(&attr, low, bytes); },
                   work);
}

int withDriverStack(const std::function<int(std::size_t room)>& work) {
    const std::size_t room = callerRoom();
    if (room >= driverStack)
        return work(room);
    int status = 0;
    if (runOnStack(driverStack, [&] { status = work(callerRoom()); }) != 0)
        status = work(room);
    return status;
}

}  // namespace driver
