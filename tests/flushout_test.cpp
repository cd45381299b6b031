// How a driver ends: output that could not be written is no success, even
// when the failure came before the final flush.
#include "driver/flushout.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(finishOutput, answersTheStatusWhenEverythingWasWritten) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_GE(std::fputs("\n0 2 15", out), 0);
    EXPECT_EQ(driver::finishOutput("test", 0, out), 0);
    EXPECT_EQ(driver::finishOutput("test", -1, out), -1);
    (void)std::fclose(out);
}

TEST(finishOutput, failsWhenAnEarlierWriteFailedThoughTheFlushSucceeds) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(std::setvbuf(full, nullptr, _IONBF, 0), 0);
    EXPECT_EQ(std::fputs("lost", full), EOF);
    EXPECT_EQ(std::fflush(full), 0) << "nothing is left to flush";
    EXPECT_EQ(driver::finishOutput("test", 0, full), 1);
    (void)std::fclose(full);
}

}  // namespace
