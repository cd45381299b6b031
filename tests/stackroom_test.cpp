// Threads with a stack of their own: a refused one is a value, and what the
// work throws reaches the caller.
#include "driver/stackroom.h"

#include <gtest/gtest.h>

// Under valgrind the main stack is valgrind's own, of a size it fixes at
// the start; the limits the kernel sets on it are not what it honours.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#endif

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <new>

namespace {

using driver::runOnStack;

TEST(runOnStack, refusesAStackNoThreadCanHave) {
    bool ran = false;
    const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_NE(runOnStack(huge, [&] { ran = true; }), 0);
    EXPECT_FALSE(ran);
}

TEST(runOnStack, throwsTheThreadsExceptionAgainInTheCaller) {
    EXPECT_THROW(runOnStack(1 << 20, [] { throw std::bad_alloc(); }), std::bad_alloc);
    int seen = 0;
    EXPECT_EQ(runOnStack(1 << 20, [&] { seen = 7; }), 0);
    EXPECT_EQ(seen, 7);
}

// The room below a frame deep down a stack, taking its own 256 KiB first.
[[gnu::noinline]] std::size_t roomBelow(std::size_t depth) {
    if (depth == 0)
        return driver::callerRoom();
    volatile char frame[1024];
    frame[0] = 1;
    const std::size_t room = roomBelow(depth - 1);
    return room + static_cast<std::size_t>(frame[0] - 1);
}

TEST(callerRoom, isWhatTheStackLimitLeavesBelowTheCaller) {
    const std::size_t room = driver::callerRoom();
    EXPECT_GT(room, 0U);
    constexpr std::size_t stack = std::size_t{1} << 20;
    std::size_t inThread = 0;
    std::size_t deeper = 0;
    ASSERT_EQ(runOnStack(stack,
                         [&] {
                             inThread = driver::callerRoom();
                             deeper = roomBelow(256);
                         }),
              0);
    EXPECT_GT(inThread, stack / 2);
    EXPECT_LE(inThread, stack);
    EXPECT_LE(deeper, inThread - (std::size_t{256} << 10));
}

// Touches the stack down to the given address, a frame at a time.
[[gnu::noinline]] int touchDownTo(std::uintptr_t bottom) {
    volatile char frame[512];
    frame[0] = 1;
    if (reinterpret_cast<std::uintptr_t>(&frame[0]) <= bottom)
        return frame[0];
    return touchDownTo(bottom) + frame[0] - 1;
}

// All the room callerRoom answers can be taken: with its top rounded the
// wrong way, the main stack's room would reach a page past its limit.
TEST(callerRoom, canAllBeTakenOnTheMainStack) {
    if (RUNNING_ON_VALGRIND)
        GTEST_SKIP() << "valgrind keeps a main stack of its own";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{rlim_t{256} << 10, rlim_t{256} << 10};
        if (setrlimit(RLIMIT_STACK, &small) != 0)
            _exit(2);
        const char marker = 0;
        const std::size_t room = driver::callerRoom();
        _exit(touchDownTo(reinterpret_cast<std::uintptr_t>(&marker) - room + 512) == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
