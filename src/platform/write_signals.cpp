// Holding the signals back (rather than ignoring them) leaves the process's dispositions
// as they were, and a signal that was already pending before stays pending.
#include "platform/write_signals.hpp"

#include <signal.h>

#include <cerrno>
#include <ctime>

namespace platform {

void WithWriteSignalsHeld(const std::function<void()>& write) {
    sigset_t held, saved, pending;
    sigemptyset(&held);
    sigaddset(&held, SIGPIPE);
    sigaddset(&held, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held, &saved);
    sigset_t before;
    sigpending(&before);

    write();

    sigpending(&pending);
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        if (sigismember(&before, signal) == 1 || sigismember(&pending, signal) != 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        timespec now{0, 0};
        while (sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace platform
