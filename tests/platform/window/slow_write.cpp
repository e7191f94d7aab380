// Preloaded into `life` by the pattern test: a file in the folder LIFE_SLOW_WRITE_DIR
// names is flushed only after LIFE_SLOW_WRITE_MS milliseconds (1000 unless given), so
// that the test can look at the folder while a save is being written, or kill the program
// then. (The C library's own writes cannot be caught; the writer's flush can.)
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether `fd` is a regular file right in the folder.
bool InFolder(int fd, const char* folder) {
    struct stat info {};
    if (fd <= 2 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    char path[4096];
    ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    const std::size_t size = std::strlen(folder);
    return std::strncmp(path, folder, size) == 0 && path[size] == '/' && std::strchr(path + size + 1, '/') == nullptr;
}

}  // namespace

extern "C" int fflush(std::FILE* file) {
    using Flush = int (*)(std::FILE*);
    static Flush real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "fflush"));
    const char* folder = std::getenv("LIFE_SLOW_WRITE_DIR");
    if (folder != nullptr && file != nullptr && InFolder(fileno(file), folder)) {
        const char* ms = std::getenv("LIFE_SLOW_WRITE_MS");
        usleep(static_cast<useconds_t>(ms ? std::atoi(ms) : 1000) * 1000);
    }
    return real ? real(file) : EOF;
}
