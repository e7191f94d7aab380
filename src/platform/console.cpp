// Console lines: standard output for the program's message, standard error for failures.
// A console that is gone (a closed pipe, a full disk) loses the line and nothing else: the
// program goes on and ends with its own status.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/platform.hpp"

namespace platform {
namespace {

// write(2) itself rather than stdio, so no buffered rest of a failed line is tried again
// (and fails again) at the exit. SIGPIPE is held back while writing and a SIGPIPE this
// write raised is taken off again, so a closed pipe is only a failed write.
void WriteLine(int fd, std::string_view text) {
    std::string line(text);
    line += '\n';
    sigset_t pipeSignal, saved, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
    sigpending(&pending);
    bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t wrote = write(fd, line.data() + done, line.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno != EINTR) {
            break;
        }
    }

    sigpending(&pending);
    if (!alreadyPending && sigismember(&pending, SIGPIPE) == 1) {
        timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

void WriteConsoleLine(std::string_view text) { WriteLine(STDOUT_FILENO, text); }
void WriteErrorLine(std::string_view text) { WriteLine(STDERR_FILENO, text); }

}  // namespace platform
