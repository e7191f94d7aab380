// Every offer goes to the program at once, so its answer can be said while the user is
// still looking at the window. A pattern the command line names and the program refuses
// ends it when standard error is a terminal, as any command would; started from the
// desktop, which shows no terminal, the window opens anyway and says the refusal, rather
// than the program vanishing without a word. A saved file is written once and then takes
// the first free name, so a second one in the same second gets a numbered name instead of
// replacing the first, and the name never stands for a file half written. A folder that
// refuses the file (read only, full, gone) passes it on to the next one; the folders
// after the current directory are looked up only then, since that reads the user's files.
// The user-dirs file is read as the desktop's own lookup reads it: a line is a name, an
// equals sign and a double-quoted value that starts with $HOME or a slash; a backslash
// keeps the character after it. Anything else on a line makes it no definition. The
// library is one folder of .rle files, found relative to the executable so that the
// build folder's program and an installed one each find their own.
#include "platform/window/user_files.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"
#include "platform/machine.hpp"
#include "platform/picture/actions.hpp"
#include "platform/platform.hpp"
#include "platform/png.hpp"
#include "platform/text.hpp"
#include "platform/window/file_reads.hpp"
#include "platform/window/selections.hpp"
#include "platform/window/session.hpp"

namespace platform::window::user_files {
namespace {

// --- Patterns in.

void Say(const PatternAnswer& answer) {
    if (!answer.Taken) WriteErrorLine("life: " + answer.Text);
    session::ShowMessage(answer.Text);
}

// --- Files saved.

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
std::optional<std::string> SaveIn(const std::string& folder, const std::string& stamp, const std::string& extension,
                                  const files::Contents& contents, std::string& path) {
    std::vector<std::string> names;
    for (int n = 1; n <= kMaxNumbered; ++n) {
        names.push_back(InFolder(folder, picture::actions::SavedName(stamp, extension, n)));
    }
    bool taken = false;
    return files::WriteNewFile(names, contents, path, taken);
}

// A new file with `extension` (".png") in the first of the folders that takes it; its
// full name, or nothing with every folder's reason in `failures`.
std::optional<std::string> SaveNewFile(const std::string& extension, const files::Contents& contents,
                                       std::string& failures) {
    std::string stamp = picture::actions::Stamp(std::time(nullptr));
    failures.clear();
    std::vector<std::string> folders{"."};
    bool hasHome = true;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::string path;
        std::optional<std::string> failure = SaveIn(folders[i], stamp, extension, contents, path);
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

// SaveNewFile, then says where (`what` saved as ...) or what failed.
void SaveNewFileAndSay(const std::string& what, const std::string& extension, const files::Contents& contents) {
    std::string failures;
    if (auto saved = SaveNewFile(extension, contents, failures)) {
        std::string message = what + " saved as " + Printable(*saved);
        WriteConsoleLine(message);
        session::ShowMessage(message);
        return;
    }
    WriteErrorLine("life: cannot save the " + what + ": " + failures);
    session::ShowMessage("cannot save the " + what);
}

// --- Where saved files go.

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

// --- The library.

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Something `life NAME` reads rather than the library's NAME: what it leads to, through
// links, is a file, a FIFO or a character device.
bool Readable(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode);
}

}  // namespace

// --- Patterns in.

std::optional<std::string> OfferFile(const std::string& path, const std::string& shown) {
    std::string bytes;
    std::optional<std::string> failure = files::ReadAtMost(path, files::kPatternBytes, bytes);
    // SIGTERM or SIGINT while the read waited on a pipe or a FIFO: the program ends as
    // asked, and the read they cut short ("Interrupted system call") is no refusal.
    if (session::EndRequested()) EndProgram(session::DecidedStatus());
    if (failure) return "cannot read " + Printable(shown) + ": " + *failure;
    PatternAnswer answer = OfferPattern(shown, bytes);
    if (!answer.Taken) return answer.Text;
    // Named on the command line, it is said where it was asked for, and in the window once
    // it opens, for a program started from the desktop has no terminal.
    WriteConsoleLine(answer.Text);
    session::ShowMessage(answer.Text);
    return std::nullopt;
}

bool RefusedAtStart(std::string_view refusal) {
    WriteErrorLine("life: " + std::string(refusal));
    if (isatty(STDERR_FILENO)) return false;
    // Stands until the window opens, then for a message's time.
    session::ShowMessage(refusal);
    return true;
}

void OfferDropped(const char* path) {
    std::string name = path;
    std::string shown = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    // The window goes on while the file is read: it may be a FIFO whose writer is silent.
    file_reads::Start(name, [shown](const file_reads::Outcome& read) {
        if (read.failure) {
            Say({false, "cannot read " + Printable(shown) + ": " + *read.failure});
            return;
        }
        Say(OfferPattern(shown, read.bytes));
    });
}

void OfferText(std::string_view text, std::string_view shown) {
    Say(OfferPattern(shown, text.substr(0, files::kPatternBytes + 1), Offered::Text));
}

void PasteClipboard() {
    // On X the clipboard is asked on the window's own connection; SDL's is for the others.
    if (selections::RequestClipboard()) return;
    char* text = SDL_GetClipboardText();
    if (text == nullptr || *text == '\0') {
        SDL_free(text);
        session::ShowMessage("the clipboard holds no text to paste");
        return;
    }
    OfferText(text, "the clipboard");
    SDL_free(text);
}

// --- Files saved.

void SavePattern() {
    const machine::Frame& frame = machine::CurrentFrame();
    if (frame.rle == nullptr) return;
    std::string rle = frame.rle({});
    SaveNewFileAndSay("pattern", ".rle", files::FromBytes(rle));
}

void SavePicture() {
    SaveNewFileAndSay("picture", ".png", [](std::FILE* file) {
        return png::EncodeScreenPng(file, ScreenMemory(), machine::Dac(), png::kAsSeen);
    });
}

// --- The library.

std::vector<std::string> LibraryFolders(std::string_view executable) {
    const std::size_t slash = executable.rfind('/');
    const std::string folder(slash == std::string_view::npos || slash == 0 ? std::string_view(slash == 0 ? "" : ".")
                                                                           : executable.substr(0, slash));
    return {folder + "/share/life/patterns", folder + "/../share/life/patterns"};
}

std::string OwnExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::vector<std::string> LibraryNames(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".rle") names.push_back(entry.path().stem().string());
        }
        if (!names.empty()) {
            std::sort(names.begin(), names.end());
            return names;
        }
    }
    return {};
}

std::optional<std::string> ResolvePattern(const std::string& argument, const std::vector<std::string>& folders) {
    struct stat info {};
    const bool there = stat(argument.c_str(), &info) == 0;
    const int error = there ? 0 : errno;
    if (there && Readable(info)) return argument;
    const bool plainName = !argument.empty() && argument.find('/') == std::string::npos && !argument.starts_with('.');
    if (plainName) {
        for (const std::string& folder : folders) {
            std::string path = folder + "/" + argument + ".rle";
            if (Exists(path)) return path;
        }
    }
    // No pattern of the library: whatever else stands there (a directory, a looping link,
    // a name that cannot be looked at) is read all the same, so that the read says why it
    // cannot be; nothing at all, or a link to nothing, is no file.
    if (there || (error != ENOENT && error != ENOTDIR)) return argument;
    return std::nullopt;
}

// --- Where saved files go.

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

}  // namespace platform::window::user_files
