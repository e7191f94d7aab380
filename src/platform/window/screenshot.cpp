// The file is created exclusively, so a second picture in the same second gets a
// numbered name instead of replacing the first.
#include "platform/window/screenshot.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.hpp"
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

bool WritePng(std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> rgb(kScreenBytes * 3);
    const std::uint8_t* screen = video::Screen();
    const auto& dac = video::Dac();
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
        const Rgb& colour = dac[screen[i]];
        rgb[3 * i] = ScaleDacTo8Bit(colour.red);
        rgb[3 * i + 1] = ScaleDacTo8Bit(colour.green);
        rgb[3 * i + 2] = ScaleDacTo8Bit(colour.blue);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pixels 1.2 times as tall as wide, for viewers that honour the aspect.
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y) * kScreenWidth * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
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
    bool written = WritePng(file);
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        unlink(name.c_str());
        WriteErrorLine("life: cannot save the picture as " + name + ": write failed");
        return;
    }
    WriteConsoleLine("picture saved as " + name);
}

}  // namespace platform::window
