// runProgram: runs a built program as its own process, the way a user does,
// and hands back what it wrote and how it ended.
#pragma once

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
    const char* stdoutFile = nullptr;  // write standard output there instead
};

processResult runProgram(const std::string& path, const std::vector<std::string>& args,
                         const processOptions& options = {});

}  // namespace testing_support
