// Console lines: standard output for the program's message, standard error for failures.
// A console that is gone (a closed pipe, a full disk) loses the line and nothing else: the
// program goes on and ends with its own status.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.hpp"
#include "platform/platform.hpp"
#include "platform/write_signals.hpp"

namespace platform {

// write(2) itself rather than stdio, so no buffered rest of a failed line is tried again
// (and fails again) at the exit; a closed pipe is only a failed write.
bool WriteWholeLine(int fd, std::string_view text) {
    std::string line(text);
    line += '\n';
    bool whole = false;
    int error = 0;
    WithWriteSignalsHeld([&] {
        std::size_t done = 0;
        while (done < line.size()) {
            ssize_t wrote = write(fd, line.data() + done, line.size() - done);
            if (wrote > 0) {
                done += static_cast<std::size_t>(wrote);
            } else if (wrote == 0 || errno != EINTR) {
                error = wrote == 0 ? EIO : errno;
                return;
            }
        }
        whole = true;
    });
    errno = error;
    return whole;
}

void WriteConsoleLine(std::string_view text) { WriteWholeLine(STDOUT_FILENO, text); }
void WriteErrorLine(std::string_view text) { WriteWholeLine(STDERR_FILENO, text); }

}  // namespace platform
