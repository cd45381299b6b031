// parseDeep: the recursive check with the stack it needs. The procedures
// recurse once per nesting level, and the longest argument the system passes
// nests far deeper than a default (or a shrunken) main-thread stack holds, so
// a long text is checked on a thread whose stack is sized from its length.
// Short texts run directly and pay nothing for it.
#pragma once

#include "parser.h"

#include <cstddef>
#include <functional>

namespace callcheck {

// Texts up to this length run on the caller's stack: even the deepest of
// them needs far less than the smallest stack a process is started with.
inline constexpr std::size_t directLength = 256;

// Stack for the check of a text of this length, in every build.
std::size_t stackFor(std::size_t textLength);

// Runs work on a thread with a stack of at least stackBytes and waits for it;
// an exception thrown by work is thrown again here.
void runOnStack(std::size_t stackBytes, const std::function<void()>& work);

// p.parse(source) for a text of textLength bytes, on a stack deep enough.
int parseDeep(parser& p, lexer::lexAnalyzer* source, std::size_t textLength);

}  // namespace callcheck
