// ReadAtMost: stdio, stopping one byte past the limit. The file is opened without
// waiting: a FIFO that no process writes to would otherwise hold the open forever; read
// without a writer it is simply empty.
#include "platform/bounded_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::files {

int AppendAtMost(std::FILE* file, std::size_t limit, std::string& bytes) {
    char buffer[65536];
    while (bytes.size() <= limit) {
        std::size_t wanted = std::min(sizeof buffer, limit + 1 - bytes.size());
        std::size_t got = std::fread(buffer, 1, wanted, file);
        bytes.append(buffer, got);
        if (got < wanted) break;
    }
    return std::ferror(file) != 0 ? errno : 0;
}

std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    if (path.find('\0') != std::string::npos) return std::string("a file name cannot hold a NUL byte");
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    // Reads then wait for a writer that is there, as a pipe's reader does.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        std::string reason = std::strerror(errno);
        close(fd);
        return reason;
    }
    int error = AppendAtMost(file, limit, bytes);
    std::fclose(file);
    if (error != 0) {
        bytes.clear();
        return std::string(std::strerror(error));
    }
    return std::nullopt;
}

}  // namespace platform::files
