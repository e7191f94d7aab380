// The console lines with their outcome, for the command-line messages whose failure is
// the program's own (a --help that cannot be written fails, as standard tools do).
#pragma once

#include <string_view>

namespace platform {

// Writes `text` and a newline to `fd` with write(2), safe from SIGPIPE; false, with errno
// set, when not all of it could be written.
bool WriteWholeLine(int fd, std::string_view text);

}  // namespace platform
