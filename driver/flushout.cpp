#include "driver/flushout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace driver {

int finishOutput(const char* program, int status, std::FILE* out) {
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    if (flushed && !std::ferror(out))
        return status;
    return writeFailed(program, errno != 0 ? errno : EIO);
}

int writeFailed(const char* program, int err) {
    // Nothing is left to tell if standard error fails too.
    (void)std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
                       std::strerror(err));
    return 1;
}

int cannotCheck(const char* program, const char* why) {
    // Nothing is left to tell if standard error fails.
    (void)std::fprintf(stderr, "%s: %s\n", program, why);
    return noResources;
}

}  // namespace driver
