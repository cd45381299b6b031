// How a checker's main begins, the same in each: a failed write becomes a
// value, a refused allocation ends the program with its one line, and
// without an argument the complaint is printed and -1 returned before
// anything is built. Otherwise the check runs on a stack the driver can use,
// with the one arena its threads need (stackroom.h), and its status is the
// program's.
#pragma once

#include "driver/flushout.h"
#include "driver/stackroom.h"

#include <cstdio>
#include <functional>
#include <new>

namespace driver {

template <const char* outOfMemoryLine>
int checkerMain(int argc, char** argv, const char* program, const char* complaint,
                const std::function<int(const char* text, std::size_t room)>& check) {
    writeErrorsAsValues();
    std::set_new_handler(outOfMemory<outOfMemoryLine>);
    if (argc <= 1) {
        std::printf("%s", complaint);
        return finishOutput(program, -1);
    }
    oneArena();
    return withDriverStack([&](std::size_t room) { return check(argv[1], room); });
}

}  // namespace driver
