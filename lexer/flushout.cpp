#include "flushout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lexer {

int finishOutput(const char* program, int status) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout))
        return status;
    const int err = errno != 0 ? errno : EIO;
    // Nothing is left to tell if standard error fails too.
    (void)std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
                       std::strerror(err));
    return 1;
}

}  // namespace lexer
