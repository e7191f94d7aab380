// Reading stops one byte past the limit, and opens without waiting: a FIFO that no
// process writes to would otherwise hold the open forever; read without a writer it is
// simply empty. A written file is chosen with lstat and readlink, written to a temporary
// file beside its final place and renamed over it; only FIFOs and devices, which have no
// place beside them, are opened where they are, without blocking. A new file is written
// beside its name too, and only then takes it, in a way that fails rather than replace
// a file that came meanwhile. The signals of a write are held back rather than ignored,
// which leaves the process's dispositions as they were, and a signal that was already
// pending before stays pending.
#include "platform/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/text.hpp"

namespace platform::files {
namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most 40 links in a path

std::string SystemReason(int error = errno) { return text::SystemReason(error); }

std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Writes the contents, flushes and closes `file`; the reason of the first failure, if any.
std::optional<std::string> Fill(std::FILE* file, const Contents& contents) {
    std::optional<std::string> reason = contents(file);
    if (!reason && std::fflush(file) != 0) reason = SystemReason();
    if (std::fclose(file) != 0 && !reason) reason = SystemReason();
    return reason;
}

// Fills the open `fd`; on failure, `created` (when not empty) is removed.
std::optional<std::string> FillDescriptor(int fd, const Contents& contents, const std::string& created) {
    std::FILE* file = fdopen(fd, "wb");
    std::optional<std::string> reason;
    if (file == nullptr) {
        reason = SystemReason();
        close(fd);
    } else {
        reason = Fill(file, contents);
    }
    if (reason && !created.empty()) unlink(created.c_str());
    return reason;
}

// Where `path` leads through symbolic links: the last of them's target, which may not
// exist yet; `info` is its lstat, or `exists` is false.
std::optional<std::string> FollowLinks(std::string& path, struct stat& info, bool& exists) {
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        if (lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) return SystemReason();
            exists = false;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return std::nullopt;
        }
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return SystemReason();
        if (static_cast<std::size_t>(length) == target.size()) return SystemReason(ENAMETOOLONG);  // grew meanwhile
        std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : Folder(path) + next;
    }
    return SystemReason(ELOOP);
}

// A fresh file in the folder of `path`; -1 and errno when none can be made.
int CreateBeside(const std::string& path, std::string& temporary) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = Folder(path) + ".life-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// `existing` is the replaced file's status, whose mode, owner and group the new one takes.
std::optional<std::string> WriteAndRename(const std::string& path, const struct stat* existing,
                                          const Contents& contents) {
    std::string temporary;
    int fd = CreateBeside(path, temporary);
    if (fd < 0) {
        if (existing == nullptr) return SystemReason();
        return "cannot create a file beside it: " + SystemReason();
    }
    if (existing != nullptr) {
        struct stat fresh {};
        bool sameOwner = fstat(fd, &fresh) == 0 && fresh.st_uid == existing->st_uid && fresh.st_gid == existing->st_gid;
        if (!sameOwner && fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            std::string reason = "cannot give the new file its owner and group: " + SystemReason();
            close(fd);
            unlink(temporary.c_str());
            return reason;
        }
        fchmod(fd, existing->st_mode & 07777);
    }
    if (auto reason = FillDescriptor(fd, contents, temporary)) return reason;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string reason = SystemReason();
        unlink(temporary.c_str());
        return reason;
    }
    return std::nullopt;
}

// A FIFO or a device, opened without waiting for a reader, then written as usual.
std::optional<std::string> WriteInPlace(const std::string& path, bool fifo, const Contents& contents) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (fifo && errno == ENXIO) return std::string("it is a FIFO that no process is reading");
        return SystemReason();
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        std::string reason = SystemReason();
        close(fd);
        return reason;
    }
    return FillDescriptor(fd, contents, "");
}

std::optional<std::string> Write(std::string path, const Contents& contents) {
    struct stat info {};
    bool exists = false;
    if (auto reason = FollowLinks(path, info, exists)) return reason;
    if (!exists) return WriteAndRename(path, nullptr, contents);
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return WriteInPlace(path, S_ISFIFO(info.st_mode), contents);
    if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
    if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file, a FIFO or a character device");
    if (access(path.c_str(), W_OK) != 0) return SystemReason();
    if (info.st_nlink > 1) return std::string("it has other hard links, which replacing it would part");
    return WriteAndRename(path, &info, contents);
}

// Where a way of naming a file is not supported by the folder's file system (or the kernel).
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// Gives the written `temporary` the new `name`, in the first way the file system supports.
int TakeName(const std::string& temporary, const std::string& name) {
    int error = ENOSYS;
    for (Naming way : {Naming::RenameNoReplace, Naming::Link, Naming::Placeholder}) {
        error = GiveName(temporary, name, way);
        if (!Unsupported(error)) return error;
    }
    return error;
}

// A name the system would cut or change, so that another file would be written.
std::optional<std::string> BadName(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return std::string("a file name cannot hold a NUL byte");
#ifdef __EMSCRIPTEN__
    // The engine passes file names to the host as text: bytes that are not UTF-8 would
    // reach it as other characters, naming another file.
    if (!text::IsUtf8(name)) return std::string("this build can only write file names that are UTF-8");
#endif
    return std::nullopt;
}

}  // namespace

// --- The standard streams. ---

unsigned OpenClosedStandardStreams() {
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed |= 1u << fd;
        // The lowest free number is this one, those below it being open by now. Without a
        // /dev/null (a bare chroot), the root folder read only: a write there fails as on a
        // closed descriptor.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) opened = open("/", O_RDONLY | O_DIRECTORY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return closed;
}

// --- Reading within a limit. ---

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
#ifdef __EMSCRIPTEN__
    // As for writing (BadName): such a name would reach the host as another.
    if (!text::IsUtf8(path)) return std::string("this build can only read file names that are UTF-8");
#endif
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemReason();
    // Reads then wait for a writer that is there, as a pipe's reader does.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        std::string reason = SystemReason();
        close(fd);
        return reason;
    }
    int error = AppendAtMost(file, limit, bytes);
    std::fclose(file);
    if (error != 0) {
        bytes.clear();
        return SystemReason(error);
    }
    return std::nullopt;
}

// --- Writing whole. ---

std::optional<std::string> WriteFile(std::string_view path, const Contents& contents) {
    if (auto reason = BadName(path)) return reason;
    std::optional<std::string> reason;
    WithWriteSignalsHeld([&] { reason = Write(std::string(path), contents); });
    return reason;
}

std::optional<std::string> WriteNewFile(const std::vector<std::string>& names, const Contents& contents,
                                        std::string& made, bool& taken) {
    taken = false;
    made = names.empty() ? std::string() : names.front();
    if (names.empty()) return SystemReason(EINVAL);
    for (const std::string& name : names) {
        if (auto reason = BadName(name)) return reason;
    }
    std::optional<std::string> reason;
    WithWriteSignalsHeld([&] {
        std::string temporary;
        int fd = CreateBeside(names.front(), temporary);
        if (fd < 0) {
            reason = SystemReason();
            return;
        }
        if ((reason = FillDescriptor(fd, contents, temporary))) return;
        for (const std::string& name : names) {
            made = name;
            int error = TakeName(temporary, name);
            if (error == 0) return;
            if (error != EEXIST) {
                unlink(temporary.c_str());
                reason = SystemReason(error);
                return;
            }
        }
        unlink(temporary.c_str());
        taken = true;
        reason = SystemReason(EEXIST);
    });
    return reason;
}

std::optional<std::string> WriteNewFile(std::string_view path, const Contents& contents, bool& taken) {
    std::string made;
    return WriteNewFile(std::vector<std::string>{std::string(path)}, contents, made, taken);
}

Contents FromBytes(std::string_view bytes) {
    return [bytes](std::FILE* file) -> std::optional<std::string> {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return SystemReason();
        return std::nullopt;
    };
}

// --- The signals of a write. ---

void WithWriteSignalsHeld(const std::function<void()>& write) {
    sigset_t held, saved, pending;
    sigemptyset(&held);
    sigaddset(&held, SIGPIPE);
    sigaddset(&held, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held, &saved);
    sigset_t before;
    sigpending(&before);

    write();

    sigpending(&pending);
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        if (sigismember(&before, signal) == 1 || sigismember(&pending, signal) != 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        timespec now{0, 0};
        while (sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// --- The ways a new file takes its name. ---

int GiveName(const std::string& temporary, const std::string& name, Naming way) {
    switch (way) {
    case Naming::RenameNoReplace:
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        return renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
        return ENOSYS;
#endif
    case Naming::Link:
        if (link(temporary.c_str(), name.c_str()) != 0) return errno;
        unlink(temporary.c_str());
        return 0;
    case Naming::Placeholder: {
        // The name is this program's from the exclusive create on, so the rename replaces
        // only the empty file it has just made.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        close(fd);
        if (std::rename(temporary.c_str(), name.c_str()) == 0) return 0;
        int error = errno;
        unlink(name.c_str());
        return error;
    }
    }
    return EINVAL;
}

}  // namespace platform::files
