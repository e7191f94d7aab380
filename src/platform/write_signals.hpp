// Writes that fail rather than kill: a closed pipe (SIGPIPE) or the file-size limit
// (SIGXFSZ) make the write return its error (EPIPE, EFBIG) instead of ending the program.
#pragma once

#include <functional>

namespace platform {

// Runs `write` with SIGPIPE and SIGXFSZ held back in this thread; any of them that it
// raised is taken off again, so only its failed write is left. Calls may nest.
void WithWriteSignalsHeld(const std::function<void()>& write);

}  // namespace platform
