// The script named on the command line, read whole before anything runs.
#include "platform/script/script_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/bounded_file.hpp"
#include "platform/printable.hpp"
#include "platform/script/script_machine.hpp"

namespace platform::script {

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& text) {
    auto cannotRead = [&](int error) { return Printable(path) + ": cannot read the script: " + std::strerror(error); };
    auto tooLarge = [&] { return Printable(path) + ": the script is larger than 64 MiB (67,108,864 bytes)"; };
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return cannotRead(errno);
    // A regular file says its size: one too large is refused unread, and the others are
    // read in one allocation. A pipe or a device grows as it is read.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0) {
        if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
            std::fclose(file);
            return tooLarge();
        }
        text.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    int error = files::AppendAtMost(file, kMaxScriptBytes, text);
    std::fclose(file);
    if (error != 0) return cannotRead(error);
    if (text.size() > kMaxScriptBytes) {
        text = {};
        return tooLarge();
    }
    return std::nullopt;
}

std::optional<std::string> LoadScriptFile(const std::string& path) {
    std::string text;
    if (auto error = ReadScriptFile(path, text)) return error;
    return LoadScript(text, path);
}

}  // namespace platform::script
