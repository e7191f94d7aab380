// The user-dirs file is read as the desktop's own lookup reads it: a line is a name, an
// equals sign and a double-quoted value that starts with $HOME or a slash; a backslash
// keeps the character after it. Anything else on a line makes it no definition.
#include "platform/window/picture_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::window {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
constexpr std::string_view kHomeVariable = "$HOME";
// Larger than any user-dirs file; a bigger one is not one.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// "/home/u/" and "/home/u" are one folder.
std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The folder one line defines, if it defines the pictures folder.
std::optional<std::string> PicturesLine(std::string_view line, std::string_view home) {
    SkipBlanks(line);
    if (!line.starts_with(kPicturesKey)) return std::nullopt;
    line.remove_prefix(kPicturesKey.size());
    SkipBlanks(line);
    if (line.empty() || line.front() != '=') return std::nullopt;
    line.remove_prefix(1);
    SkipBlanks(line);
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);

    std::string folder;
    if (line.starts_with(kHomeVariable)) {
        if (home.empty()) return std::nullopt;
        line.remove_prefix(kHomeVariable.size());
        folder = home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return WithoutTrailingSlashes(folder);
        if (c == '\\' && i + 1 < line.size()) c = line[++i];
        folder += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

std::string HomeFolder(std::string_view homeVariable, std::string_view passwordEntry) {
    if (homeVariable.starts_with('/')) return std::string(homeVariable);
    if (passwordEntry.starts_with('/')) return std::string(passwordEntry);
    return "";
}

std::string ReadUserDirs(const std::string& path) {
    if (path.empty()) return "";
    // Non-blocking, so that opening a FIFO does not wait for a writer; then only a
    // regular file is read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat info {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.resize(kMaxUserDirsBytes);
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t got = read(fd, text.data() + done, text.size() - done);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
    }
    close(fd);
    return text;
}

std::string UserDirsFile(std::string_view xdgConfigHome, std::string_view home) {
    if (xdgConfigHome.starts_with('/')) return std::string(xdgConfigHome) + "/user-dirs.dirs";
    if (home.starts_with('/')) return std::string(home) + "/.config/user-dirs.dirs";
    return "";
}

std::optional<std::string> PicturesFolder(std::string_view userDirs, std::string_view home) {
    std::optional<std::string> found;
    while (!userDirs.empty()) {
        std::size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        if (auto folder = PicturesLine(line, home)) found = std::move(folder);
    }
    return found;
}

std::vector<std::string> PictureFolders(const std::optional<std::string>& pictures, std::string_view home) {
    std::vector<std::string> folders{"."};
    auto add = [&folders](std::string_view name) {
        if (name.empty()) return;
        std::string folder = WithoutTrailingSlashes(std::string(name));
        for (const std::string& known : folders) {
            if (known == folder) return;
        }
        folders.push_back(folder);
    };
    if (pictures) add(*pictures);
    add(home);
    return folders;
}

}  // namespace platform::window
