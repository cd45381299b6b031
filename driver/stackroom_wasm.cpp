// The same calls for WebAssembly, which has no threads here and one stack.
// Its frames live on the engine's own stack, which the engine sizes and
// which no code in the module can see or enlarge; an overflow there ends the
// call with an engine error that the page catches. What the module can see
// is the stack in its linear memory, which holds the frames' spilled parts:
// callerRoom answers its room, and the build checks every move of its
// pointer, so that running out of it also ends the call with an error
// instead of writing over the heap.
#include "driver/stackroom.h"

#include <emscripten/stack.h>

#include <cerrno>

namespace driver {

std::size_t callerRoom() {
    return emscripten_stack_get_free();
}

void oneArena() {}

// There is no other stack to be had: the work goes as deep as the engine
// lets it.
int runOnStack(std::size_t /*bytes*/, const std::function<void()>& work) {
    work();
    return 0;
}

int runOnMemory(void* /*low*/, std::size_t /*bytes*/, const std::function<void()>& /*work*/) {
    return ENOSYS;
}

int withDriverStack(const std::function<int(std::size_t room)>& work) {
    return work(callerRoom());
}

}  // namespace driver
