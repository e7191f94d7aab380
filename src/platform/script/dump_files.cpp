// Writes dumps and pictures, reporting failures as text instead of aborting, so the
// run can end with a message naming the file.
#include "platform/script/dump_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.hpp"
#include "platform/screen_png.hpp"

namespace platform::script {
namespace {

std::string SystemReason() { return std::strerror(errno); }

// Flushes and closes `file`; the reason of the first failure, if any.
std::optional<std::string> FinishFile(std::FILE* file) {
    if (std::fflush(file) != 0) {
        std::string reason = SystemReason();
        std::fclose(file);
        return reason;
    }
    if (std::fclose(file) != 0) return SystemReason();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteRawFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return SystemReason();
    if (std::fwrite(bytes, 1, size, file) != size) {
        std::string reason = SystemReason();
        std::fclose(file);
        return reason;
    }
    return FinishFile(file);
}

std::optional<std::string> WritePngFile(const std::string& path, const std::uint8_t* screen,
                                        const std::array<Rgb, 256>& dac) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return SystemReason();
    if (auto reason = EncodeScreenPng(file, screen, dac)) {
        std::fclose(file);
        return reason;
    }
    return FinishFile(file);
}

}  // namespace platform::script
