// How the drivers end. Output that could not be written is no success, so a
// failed write or flush of standard output turns the exit status into 1 with
// one line on standard error. A check that could not get the memory or the
// stack it needs ends with a status of its own, also with one line. Every
// such line is put together in a fixed buffer and written with one call, so
// that it can still be told when memory or the stack has run out.
#pragma once

#include <cstddef>
#include <cstdio>

namespace driver {

// The exit status of a check that could not get what it needs to run.
inline constexpr int noResources = 3;

// A write that fails (a closed pipe, a file over its size limit) becomes an
// error value that finishOutput reports, instead of a signal that ends the
// program without a word.
void writeErrorsAsValues();

// Flushes standard output; answers status when everything was written. The
// standard output stream writes through stdout while it is synchronised with
// it, as it is by default, so this covers both.
int finishOutput(const char* program, int status, std::FILE* out = stdout);

// Writes "program: cannot write standard output: " and what err means as
// one line on standard error; answers 1.
int writeFailed(const char* program, int err);

// Writes "program: why" as one line on standard error; answers noResources.
int cannotCheck(const char* program, const char* why);

// Writes "program: what needs a stack of [up to ]N KiB and no thread could
// have it: " and what err means; answers noResources. bound: bytes is an
// upper bound, not a measured need.
int stackRefused(const char* program, const char* what, std::size_t bytes, bool bound, int err);

// Writes line, a whole line with its line feed, to standard error and ends
// the process with noResources, flushing nothing.
[[noreturn]] void endForLackOfMemory(const char* line) noexcept;

// The new handler of a program whose refused allocation is its end: told
// without the exception that would need an allocation of its own, which can
// be refused too.
template <const char* line> [[noreturn]] void outOfMemory() {
    endForLackOfMemory(line);
}

}  // namespace driver
