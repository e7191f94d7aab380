// ReadAtMost: stdio, stopping one byte past the limit.
#include "platform/bounded_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::files {

std::optional<std::string> ReadAtMost(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    if (path.find('\0') != std::string::npos) return std::string("a file name cannot hold a NUL byte");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string(std::strerror(errno));
    char buffer[65536];
    while (bytes.size() <= limit) {
        std::size_t wanted = std::min(sizeof buffer, limit + 1 - bytes.size());
        std::size_t got = std::fread(buffer, 1, wanted, file);
        bytes.append(buffer, got);
        if (got < wanted) break;
    }
    int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        bytes.clear();
        return std::string(std::strerror(error));
    }
    return std::nullopt;
}

}  // namespace platform::files
