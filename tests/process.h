// runProgram: runs a built program as its own process, the way a user does,
// and hands back what it wrote and how it ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

struct processResult {
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
    int status;       // exit status 0..255, or 1000 + signal when killed
};

struct processOptions {
    long stackLimit = 0;               // bytes of RLIMIT_STACK for the child; 0 keeps ours
    long addressLimit = 0;             // bytes of RLIMIT_AS for the child; 0 keeps ours
    bool noEnvironment = false;        // start it with an empty environment
    bool fixedLayout = false;          // without the kernel's random stack offset
    const char* stdoutFile = nullptr;  // write standard output there instead
    std::size_t readAtMost = 0;  // then close standard output, as `| head -c` does; 0: read all
    bool readerGone = false;     // standard output has no reader from the start
    long fileSizeLimit = -1;     // bytes of RLIMIT_FSIZE for the child; -1 keeps ours
    // No thread or process may start (RLIMIT_NPROC 0); root, whom the limit
    // does not bind, becomes nobody first. A child that cannot drop root, or
    // that nobody may not run, ends with notStarted.
    bool noThreads = false;
};

// Whether the programs were built with the address sanitizer, whose runtime
// reserves terabytes of address space for its shadow memory and starts
// threads of its own to look for leaks.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif
// Whether a child can be put under an address-space or process limit here:
// not in a sanitized build, whose runtime reserves terabytes and starts
// threads of its own, nor under valgrind, whose forked child, until it
// starts the program, is valgrind's and needs far more than such limits give.
bool childLimitsApply();

// Whether the programs write coverage counts into files as they end, which
// a limit on the size of files refuses, with lines of its own.
#if defined(EXPRCHECK_COVERAGE_COUNTS)
inline constexpr bool countsWrittenAtExit = true;
#else
inline constexpr bool countsWrittenAtExit = false;
#endif

// Status of a child that could not be started at all (execve failed).
inline constexpr int notStarted = 127;

processResult runProgram(const std::string& path, const std::vector<std::string>& args,
                         const processOptions& options = {});

}  // namespace testing_support
