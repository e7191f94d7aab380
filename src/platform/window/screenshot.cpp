// The file is created exclusively, so a second picture in the same second gets a
// numbered name instead of replacing the first.
#include "platform/window/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.hpp"
#include "platform/screen_png.hpp"
#include "platform/video_memory.hpp"

namespace platform::window {
namespace {

constexpr int kMaxNumbered = 1000;

std::string BaseName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "life-%Y%m%d-%H%M%S", &local);
    return text;
}

// Opens a new file, numbering the name until one is free; -1 and errno on failure.
int CreateExclusive(std::string& name) {
    std::string base = BaseName();
    for (int n = 1; n <= kMaxNumbered; ++n) {
        name = n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

void SavePicture() {
    std::string name;
    int fd = CreateExclusive(name);
    if (fd < 0) {
        WriteErrorLine("life: cannot save the picture as " + name + ": " + std::strerror(errno));
        return;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        WriteErrorLine("life: cannot save the picture as " + name + ": " + std::strerror(errno));
        return;
    }
    std::optional<std::string> failure = EncodeScreenPng(file, ScreenMemory(), video::Dac());
    if (std::fclose(file) != 0 && !failure) failure = std::strerror(errno);
    if (failure) {
        unlink(name.c_str());
        WriteErrorLine("life: cannot save the picture as " + name + ": " + *failure);
        return;
    }
    WriteConsoleLine("picture saved as " + name);
}

}  // namespace platform::window
