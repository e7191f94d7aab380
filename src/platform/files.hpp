// The program's files: the standard streams kept from being taken by other files, reading
// a file a user names without ever holding more of it than a limit, and writing one whole,
// for every writer (dumps, pictures, patterns, and whatever writes files later). A written
// file ends up complete or as it was, the program is never blocked by a FIFO nor killed by
// a signal while writing, and nothing the user could not have written himself is replaced.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace platform::files {

// --- The standard streams. A process started with descriptor 0, 1 or 2 closed would give
// that number to the next file or connection it opens, and its console lines would land
// there (in a saved file, in the display's connection). ---

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed; to be called first
// thing in main. Which were closed, as bits (1 << descriptor), for a program whose only
// work is to print: it can still fail as it did.
unsigned OpenClosedStandardStreams();

// --- Reading within a limit: an endless stream or a huge file costs one read past it. ---

// What a pattern file may be (platform.hpp); a read takes one byte more to tell a larger one.
constexpr std::size_t kPatternBytes = platform::kPatternBytes;

// Reads `path` into `bytes`, at most `limit` + 1 bytes, so a caller sees that it is
// larger than `limit`; the system's reason when it cannot be read (missing, a
// directory, no permission, a read error).
std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& bytes);

// The same from a file already open, appending to `bytes` until it holds `limit` + 1
// bytes or the file ends; 0, or the errno of a read error.
int AppendAtMost(std::FILE* file, std::size_t limit, std::string& bytes);

// --- Writing whole. ---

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

// Creates a file under the first of `names` (all in one folder) that is free, so nothing
// is ever replaced, and so that under its name the file is complete or not there: the
// contents are written once to a temporary file beside them, which then takes the name
// (by a rename that never replaces, or a hard link; on a file system that has neither, the
// name is created empty and at once renamed over, so it stands empty only for an instant,
// never through the write). `made` is the name taken, or on failure the one being tried;
// when every name is taken the reason is "File exists" and `taken` says so, so that the
// caller can try other names. A failed write leaves nothing. The signals as for WriteFile.
std::optional<std::string> WriteNewFile(const std::vector<std::string>& names, const Contents& contents,
                                        std::string& made, bool& taken);

// The same for one name.
std::optional<std::string> WriteNewFile(std::string_view path, const Contents& contents, bool& taken);

// --- Writes that fail rather than kill: a closed pipe (SIGPIPE) or the file-size limit
// (SIGXFSZ) make the write return its error (EPIPE, EFBIG) instead of ending the program. ---

// Runs `write` with SIGPIPE and SIGXFSZ held back in this thread; any of them that it
// raised is taken off again, so only its failed write is left. Calls may nest.
void WithWriteSignalsHeld(const std::function<void()>& write);

// --- For the tests: the ways a written temporary file takes a new name, each tried in this
// order when the folder's file system does not support the one before. ---

enum class Naming { RenameNoReplace, Link, Placeholder };

// Gives `temporary` the name `name` in that way, never replacing a file: 0 once it bears
// it (the temporary name gone), EEXIST when the name is taken (the temporary file left),
// else the errno of the failure (EINVAL, EPERM... when the way is not supported there).
int GiveName(const std::string& temporary, const std::string& name, Naming way);

}  // namespace platform::files
