// Reading a file a user names (a pattern to open) without ever holding more of it than
// a limit: an endless stream or a huge file costs one read past the limit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace platform::files {

// Reads `path` into `bytes`, at most `limit` + 1 bytes, so a caller sees that it is
// larger than `limit`; the system's reason when it cannot be read (missing, a
// directory, no permission, a read error).
std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& bytes);

// The same from a file already open, appending to `bytes` until it holds `limit` + 1
// bytes or the file ends; 0, or the errno of a read error.
int AppendAtMost(std::FILE* file, std::size_t limit, std::string& bytes);

// What OfferPattern takes at most: 1 MiB, and one byte more to tell a larger file.
constexpr std::size_t kPatternBytes = std::size_t{1} << 20;

}  // namespace platform::files
