// Signals are what interrupts this process asynchronously, so masking means blocking them.
#include <signal.h>

#include "platform/platform.hpp"

namespace platform {
namespace {
sigset_t savedMask;
}

void DisableInterrupts() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &savedMask);
}

void EnableInterrupts() { pthread_sigmask(SIG_SETMASK, &savedMask, nullptr); }

}  // namespace platform
