// How both drivers end. Output that could not be written is no success, so a
// failed write or flush of standard output turns the exit status into 1 with
// one line on standard error. A check that could not get the memory or the
// stack it needs ends with a status of its own, also with one line.
#pragma once

#include <cstdio>

namespace driver {

// The exit status of a check that could not get what it needs to run.
inline constexpr int noResources = 3;

// Flushes standard output; answers status when everything was written. The
// standard output stream writes through stdout while it is synchronised with
// it, as it is by default, so this covers both.
int finishOutput(const char* program, int status, std::FILE* out = stdout);

// Writes "program: cannot write standard output: " and what err means as
// one line on standard error; answers 1.
int writeFailed(const char* program, int err);

// Writes "program: why" as one line on standard error; answers noResources.
int cannotCheck(const char* program, const char* why);

}  // namespace driver
