// Writing a file whole, for every writer of the program's files (dumps, pictures, and
// whatever writes files later): the file ends up complete or as it was, the program is
// never blocked by a FIFO nor killed by a signal while writing, and nothing the user
// could not have written himself is replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// Puts the file's bytes into `file`, which the writer then flushes and closes; the
// reason, when it cannot.
using Contents = std::function<std::optional<std::string>(std::FILE* file)>;

// Contents that are these bytes as they stand (kept by reference: for the call at hand).
Contents FromBytes(std::string_view bytes);

// Writes the file at `path`; the reason when it cannot (the path is not part of it).
// - A new file or an existing regular one is written beside its place and renamed into
//   it. Through symbolic links, the file they lead to is the one replaced, the links stay
//   links; a replaced file keeps its mode, owner and group.
// - Refused and left as it is: a regular file the user could not write, or one with other
//   hard links (replacing it would part them); a directory, a socket, a block device.
// - A FIFO or a character device is written in place; a FIFO with no reader is refused
//   at once rather than waited on.
// SIGPIPE and SIGXFSZ do not end the program meanwhile: the write fails with their error.
std::optional<std::string> WriteFile(std::string_view path, const Contents& contents);

// Creates the file at `path`, which must not exist yet, so nothing is ever replaced
// (`taken` tells the caller that this was why, so that it can pick another name). A
// failed write removes what it created. The signals as for WriteFile.
std::optional<std::string> WriteNewFile(std::string_view path, const Contents& contents, bool& taken);

}  // namespace platform::files
