// The stack a program's work runs on: how much room the caller's stack has
// left under the limits set for the process, and threads with a stack of a
// given size or on given memory. A refused thread is an errno value, never
// an exception; an exception thrown by the work reaches the caller.
#pragma once

#include <cstddef>
#include <functional>

namespace driver {

// Bytes the calling thread's stack can still take before a limit stops it.
std::size_t callerRoom();

// The threads here exist for their stacks, and their caller waits for them:
// they allocate from the one arena of the process. A thread of its own
// would reserve an arena of 64 MiB, which an address-space limit refuses,
// and then try again on every allocation.
void oneArena();

// Runs work on a thread with a stack of at least bytes and waits for it.
// Answers 0, or the errno value that kept the thread from starting.
int runOnStack(std::size_t bytes, const std::function<void()>& work);

// The same on the given memory, which becomes the thread's whole stack.
int runOnMemory(void* low, std::size_t bytes, const std::function<void()>& work);

// Stack a driver wants for itself: setting up, writing, and a check that
// needs no depth.
inline constexpr std::size_t driverStack = std::size_t{64} << 10;

// work(room) on the caller's stack when it has driverStack of room, else on
// a thread with that stack; room is what the stack it runs on has left. A
// start under a small stack limit and long arguments can leave the caller a
// few KiB; where no thread can be had either, work runs there all the same.
int withDriverStack(const std::function<int(std::size_t room)>& work);

}  // namespace driver
