#include "tests/process.h"

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#endif

#include <fcntl.h>
#include <poll.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace testing_support {

namespace {

void limit(int resource, long bytes) {
    if (bytes <= 0)
        return;
    const rlimit l{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(resource, &l);
}

// The limit on processes binds every user but root.
void forbidThreads() {
    constexpr uid_t nobody = 65534;
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0)
        _exit(notStarted);
    if (getuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
        _exit(notStarted);
}

// Everything the child needs is made before the fork: after its limits are
// set, it allocates nothing.
[[noreturn]] void execChild(const char* path, char* const* argv, const processOptions& options,
                            int outFd, int errFd) {
    limit(RLIMIT_STACK, options.stackLimit);
    limit(RLIMIT_AS, options.addressLimit);
    if (options.fileSizeLimit >= 0) {
        const auto bytes = static_cast<rlim_t>(options.fileSizeLimit);
        const rlimit l{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &l);
    }
    if (options.fixedLayout)
        personality(ADDR_NO_RANDOMIZE);
    if (options.noThreads)
        forbidThreads();
    if (options.stdoutFile != nullptr)
        outFd = open(options.stdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    char* noEnvironment[] = {nullptr};
    execve(path, argv, options.noEnvironment ? noEnvironment : environ);
    _exit(notStarted);
}

// Reads both pipes to their end without letting either fill up; standard
// output is closed early when outLimit bytes of it have come. A pipe
// already closed (-1) is skipped.
void drain(int outFd, int errFd, std::size_t outLimit, processResult& r) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&r.out, &r.err};
    int open = (outFd >= 0 ? 1 : 0) + (errFd >= 0 ? 1 : 0);
    std::array<char, 65536> buf{};
    while (open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buf.data(), buf.size());
            const bool enough = i == 0 && outLimit > 0 && r.out.size() >= outLimit;
            if (n > 0 && !enough) {
                sinks[i]->append(buf.data(), static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

bool childLimitsApply() {
    return !sanitized && !RUNNING_ON_VALGRIND;
}

processResult runProgram(const std::string& path, const std::vector<std::string>& args,
                         const processOptions& options) {
    // execve takes char* for historical reasons; it never writes through them.
    std::vector<char*> argv(args.size() + 2, nullptr);
    argv[0] = const_cast<char*>(path.c_str());
    std::transform(args.begin(), args.end(), argv.begin() + 1,
                   [](const std::string& a) { return const_cast<char*>(a.c_str()); });
    int out[2];
    int err[2];
    // Close-on-exec, so that the child keeps no read end of its own output:
    // a reader that closes early must leave nobody to read.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // Closed before the child starts, so that its very first write finds no
    // reader, whichever of the two runs first.
    if (options.readerGone) {
        close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0)
        execChild(path.c_str(), argv.data(), options, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    processResult r{"", "", -1};
    drain(out[0], err[0], options.readAtMost, r);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return r;
}

}  // namespace testing_support
