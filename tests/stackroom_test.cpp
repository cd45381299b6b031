// Threads with a stack of their own: a refused one is a value, and what the
// work throws reaches the caller.
#include "driver/stackroom.h"

#include <gtest/gtest.h>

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

TEST(callerRoom, isWhatTheStackLimitLeaves) {
    const std::size_t room = driver::callerRoom();
    EXPECT_GT(room, 0U);
    std::size_t inThread = 0;
    ASSERT_EQ(runOnStack(std::size_t{1} << 20, [&] { inThread = driver::callerRoom(); }), 0);
    EXPECT_GT(inThread, std::size_t{1} << 19);
    EXPECT_LE(inThread, std::size_t{1} << 20);
}

}  // namespace
