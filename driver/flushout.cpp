/*
 * Reports failures on file descriptor 2 and gives the caller a number to use as exit status. The
 * reporting functions chain add calls on a temporary message, whose write goes past stdio, and
 * then return 1 or noResources; endForLackOfMemory ends the process itself. finishOutput sees a
 * closed pipe as an error value only if writeErrorsAsValues ran before the output.
 */
#include "driver/flushout.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace driver {

namespace {

// One line in a buffer of its own; what does not fit is cut, never spilled.
class message {
  public:
    message& add(const char* text) {
        const std::size_t n = std::min(std::strlen(text), room());
        std::memcpy(buf + used, text, n);
        used += n;
        return *this;
    }
    message& add(std::size_t n) {
        char digits[24];
        std::size_t d = 0;
        // The loop body runs once even for 0, which gives "0". Digits come out lowest first, so 64
        // is stored as 4, 6 and copied backwards.
        do {
            digits[d++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (d > 0 && room() > 0)
            buf[used++] = digits[--d];
        return *this;
    }
    // Nothing is left to tell if standard error fails too.
    void write() {
        used = std::min(used, sizeof buf - 1);
        buf[used++] = '\n';
        (void)::write(STDERR_FILENO, buf, used);
    }

  private:
    char buf[512]{};
    std::size_t used = 0;
    // One byte is held back for the line feed, so text stops at 511 bytes.
    std::size_t room() const { return sizeof buf - 1 - used; }
};

// What err means, in words that need neither memory nor a locale's
// translation catalogue to find.
const char* meaning(int err) {
#if defined(__GLIBC__)
    const char* words = strerrordesc_np(err);
    return words != nullptr ? words : "unknown error";
#else
    return std::strerror(err);
#endif
}

}  // namespace

void writeErrorsAsValues() {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

int finishOutput(const char* program, int status, std::FILE* out) {
    // The stream's error flag can stem from an earlier write while this flush succeeds and sets no
    // errno. Clearing errno first keeps a stale value out of the message; EIO then stands in.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out))
        return status;
    return writeFailed(program, errno != 0 ? errno : EIO);
}

int writeFailed(const char* program, int err) {
    message().add(program).add(": cannot write standard output: ").add(meaning(err)).write();
    return 1;
}

int cannotCheck(const char* program, const char* why) {
    message().add(program).add(": ").add(why).write();
    return noResources;
}

// The size is rounded up to whole KiB: 65537 bytes are told as 65.
int stackRefused(const char* program, const char* what, std::size_t bytes, bool bound, int err) {
    message()
        .add(program)
        .add(": ")
        .add(what)
        .add(" needs a stack of ")
        .add(bound ? "up to " : "")
        .add((bytes + 1023) / 1024)
        .add(" KiB and no thread could have it: ")
        .add(meaning(err))
        .write();
    return noResources;
}

void endForLackOfMemory(const char* line) noexcept {
    (void)::write(STDERR_FILENO, line, std::strlen(line));
    _exit(noResources);
}

}  // namespace driver
