// Writes dumps and pictures, reporting failures as text instead of aborting, so the
// run can end with a message naming the file.
#include "platform/script/dump_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/platform.hpp"
#include "platform/screen_png.hpp"

namespace platform::script {
namespace {

using Contents = std::function<std::optional<std::string>(std::FILE*)>;

std::string SystemReason(int error = errno) { return std::strerror(error); }

// Writes the contents, flushes and closes `file`; the reason of the first failure, if any.
std::optional<std::string> Fill(std::FILE* file, const Contents& contents) {
    std::optional<std::string> reason = contents(file);
    if (!reason && std::fflush(file) != 0) reason = SystemReason();
    if (std::fclose(file) != 0 && !reason) reason = SystemReason();
    return reason;
}

std::optional<std::string> WriteInPlace(const std::string& path, const Contents& contents) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return SystemReason();
    return Fill(file, contents);
}

// A fresh file in the target's folder, created with the mode a new file would get (or
// the target's own, when it exists), so the rename gives what a rewrite would have.
int CreateBeside(const std::string& path, const struct stat* existing, std::string& temporary) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + ".life-script-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (existing != nullptr) fchmod(fd, existing->st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

std::optional<std::string> WriteAndRename(const std::string& path, const struct stat* existing,
                                          const Contents& contents) {
    std::string temporary;
    int fd = CreateBeside(path, existing, temporary);
    if (fd < 0) return SystemReason();
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        std::string reason = SystemReason();
        close(fd);
        unlink(temporary.c_str());
        return reason;
    }
    std::optional<std::string> reason = Fill(file, contents);
    if (!reason && std::rename(temporary.c_str(), path.c_str()) != 0) reason = SystemReason();
    if (reason) unlink(temporary.c_str());
    return reason;
}

std::optional<std::string> WriteFile(std::string_view name, const Contents& contents) {
    // The system would read such a name only up to the NUL and write another file.
    if (name.find('\0') != std::string_view::npos) return "a file name cannot hold a NUL byte";
    std::string path(name);
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return WriteInPlace(path, contents);
        return WriteAndRename(path, &info, contents);
    }
    // Not there (or not reachable, which creating the new file will report).
    return WriteAndRename(path, nullptr, contents);
}

}  // namespace

std::optional<std::string> WriteRawFile(std::string_view path, const std::uint8_t* bytes, std::size_t size) {
    return WriteFile(path, [&](std::FILE* file) -> std::optional<std::string> {
        if (std::fwrite(bytes, 1, size, file) != size) return SystemReason();
        return std::nullopt;
    });
}

std::optional<std::string> WriteTextFile(std::string_view path, std::string_view text) {
    return WriteRawFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<std::string> WritePngFile(std::string_view path, const std::uint8_t* screen,
                                        const std::array<Rgb, 256>& dac) {
    return WriteFile(path, [&](std::FILE* file) { return EncodeScreenPng(file, screen, dac); });
}

}  // namespace platform::script
