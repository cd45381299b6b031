// How a driver ends: output that could not be written is no success, even
// when the failure came before the final flush.
#include "driver/flushout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// What f writes on standard error, which is a file meanwhile.
std::string stderrOf(const std::function<void()>& f) {
    std::FILE* file = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    (void)dup2(fileno(file), STDERR_FILENO);
    f();
    (void)dup2(saved, STDERR_FILENO);
    (void)close(saved);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    (void)std::fclose(file);
    return text;
}

// A need is told in whole KiB, rounded up, so that no figure promises less
// than was needed; a bound says "up to".
TEST(stackRefused, tellsTheNeedInKibRoundedUp) {
    const struct {
        std::size_t bytes;
        bool bound;
        const char* says;
    } cases[] = {
        {1500, false, "callcheck: the check needs a stack of 2 KiB and no thread could have it: "},
        {2048, false, "callcheck: the check needs a stack of 2 KiB and no thread could have it: "},
        {2049, true, "callcheck: the check needs a stack of up to 3 KiB and no thread could "},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string line = stderrOf([&] {
            status = driver::stackRefused("callcheck", "the check", c.bytes, c.bound, EAGAIN);
        });
        EXPECT_EQ(status, driver::noResources);
        EXPECT_EQ(line.rfind(c.says, 0), 0U) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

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
