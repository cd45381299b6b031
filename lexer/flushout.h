// finishOutput: the last thing both drivers do. Output that could not be
// written is no success, so a failed write or flush of standard output turns
// the exit status into 1 with one line on standard error.
#pragma once

namespace lexer {

// Flushes standard output; answers status when everything was written. The
// standard output stream writes through stdout while it is synchronised with
// it, as it is by default, so this covers both.
int finishOutput(const char* program, int status);

}  // namespace lexer
