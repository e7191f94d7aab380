// The file is created exclusively, so a second picture in the same second gets a
// numbered name instead of replacing the first. A folder that refuses the file (read
// only, full, gone) passes the picture on to the next one.
#include "platform/window/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "platform/screen_png.hpp"
#include "platform/video_memory.hpp"
#include "platform/window/picture_folder.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window {
namespace {

constexpr int kMaxNumbered = 1000;
// Larger than any user-dirs file; a bigger one is not one.
constexpr std::streamsize kMaxUserDirsBytes = 64 * 1024;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ReadSmallFile(const std::string& path) {
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    std::string text(kMaxUserDirsBytes, '\0');
    in.read(text.data(), kMaxUserDirsBytes);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::vector<std::string> Folders() {
    std::string home = Environment("HOME");
    std::string userDirs = ReadSmallFile(UserDirsFile(Environment("XDG_CONFIG_HOME"), home));
    return PictureFolders(PicturesFolder(userDirs, home), home);
}

std::string BaseName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "life-%Y%m%d-%H%M%S", &local);
    return text;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The path as the user would look for it.
std::string Shown(const std::string& path) {
    if (path.starts_with('/')) return path;
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string absolute = std::string(cwd) + (std::strcmp(cwd, "/") == 0 ? "" : "/") + path;
    std::free(cwd);
    return absolute;
}

// Opens a new file in the folder, numbering the name until one is free; -1 and errno
// on failure, with `path` naming the last file tried.
int CreateExclusive(const std::string& folder, const std::string& base, std::string& path) {
    for (int n = 1; n <= kMaxNumbered; ++n) {
        path = InFolder(folder, n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png");
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes the picture into the folder; the reason when it cannot.
std::optional<std::string> SaveIn(const std::string& folder, const std::string& base, std::string& path) {
    int fd = CreateExclusive(folder, base, path);
    if (fd < 0) return std::strerror(errno);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        std::string reason = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return reason;
    }
    std::optional<std::string> failure = EncodeScreenPng(file, ScreenMemory(), video::Dac(), kAsSeen);
    if (std::fclose(file) != 0 && !failure) failure = std::strerror(errno);
    if (failure) unlink(path.c_str());
    return failure;
}

}  // namespace

void SavePicture() {
    std::string base = BaseName();
    std::string failures;
    for (const std::string& folder : Folders()) {
        std::string path;
        std::optional<std::string> failure = SaveIn(folder, base, path);
        if (!failure) {
            std::string message = "picture saved as " + Shown(path);
            WriteConsoleLine(message);
            title::ShowMessage(message);
            return;
        }
        failures += (failures.empty() ? "" : "; ") + Shown(path) + ": " + *failure;
    }
    WriteErrorLine("life: cannot save the picture: " + failures);
    title::ShowMessage("cannot save the picture");
}

}  // namespace platform::window
