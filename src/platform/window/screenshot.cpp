// The file is created exclusively, so a second picture in the same second gets a
// numbered name instead of replacing the first. A folder that refuses the file (read
// only, full, gone) passes the picture on to the next one; the folders after the
// current directory are looked up only then, since that reads the user's files.
#include "platform/window/screenshot.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/png.hpp"
#include "platform/window/picture_folder.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window {
namespace {

constexpr int kMaxNumbered = 1000;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string PasswordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return "";
    return found->pw_dir ? found->pw_dir : "";
}

// The folders after the current directory: the pictures folder, then home (`hasHome`
// tells whether there is one).
std::vector<std::string> LaterFolders(bool& hasHome) {
    std::string home = HomeFolder(Environment("HOME"), PasswordHome());
    hasHome = !home.empty();
    std::string userDirs = ReadUserDirs(UserDirsFile(Environment("XDG_CONFIG_HOME"), home));
    std::vector<std::string> folders = PictureFolders(PicturesFolder(userDirs, home), home);
    folders.erase(folders.begin());  // "." is tried first, before this lookup
    return folders;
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

// Writes the file into the folder under the first free name; the reason when it cannot,
// with `path` naming the last file tried.
std::optional<std::string> SaveIn(const std::string& folder, const std::string& base, const std::string& extension,
                                  const FileContents& contents, std::string& path) {
    std::optional<std::string> failure;
    for (int n = 1; n <= kMaxNumbered; ++n) {
        path = InFolder(folder, n == 1 ? base + extension : base + "-" + std::to_string(n) + extension);
        bool taken = false;
        failure = files::WriteNewFile(path, contents, taken);
        if (!taken) return failure;
    }
    return failure;
}

}  // namespace

std::optional<std::string> SaveNewFile(const std::string& extension, const FileContents& contents,
                                       std::string& failures) {
    std::string base = BaseName();
    failures.clear();
    std::vector<std::string> folders{"."};
    bool hasHome = true;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::string path;
        std::optional<std::string> failure = SaveIn(folders[i], base, extension, contents, path);
        if (!failure) return Shown(path);
        failures += (failures.empty() ? "" : "; ") + Printable(Shown(path)) + ": " + *failure;
        if (i == 0) {
            std::vector<std::string> later = LaterFolders(hasHome);
            folders.insert(folders.end(), later.begin(), later.end());
        }
    }
    if (!hasHome) failures += "; no home folder (HOME is not an absolute path, and the password database names none)";
    return std::nullopt;
}

void SaveNewFileAndSay(const std::string& what, const std::string& extension, const FileContents& contents) {
    std::string failures;
    if (auto saved = SaveNewFile(extension, contents, failures)) {
        std::string message = what + " saved as " + Printable(*saved);
        WriteConsoleLine(message);
        title::ShowMessage(message);
        return;
    }
    WriteErrorLine("life: cannot save the " + what + ": " + failures);
    title::ShowMessage("cannot save the " + what);
}

void SavePicture() {
    SaveNewFileAndSay("picture", ".png",
                      [](std::FILE* file) { return png::EncodeScreenPng(file, ScreenMemory(), machine::Dac(), png::kAsSeen); });
}

}  // namespace platform::window
