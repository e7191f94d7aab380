// PNG encoding shared by the script's png dumps and the window's PrintScreen.
#include "platform/screen_png.hpp"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/platform.hpp"

namespace platform {
namespace {

struct PngError {
    char text[200];
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Nothing with a destructor lives in this frame, so libpng's longjmp skips nothing.
bool Encode(std::FILE* file, png_bytep* rows, PngError* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(error->text, sizeof error->text, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (info == nullptr) png_error(png, "libpng could not start");
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pixels 1.2 times as tall as wide, for viewers that honour the aspect.
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::string> EncodeScreenPng(std::FILE* file, const std::uint8_t* screen,
                                           const std::array<Rgb, 256>& dac) {
    constexpr std::size_t kRowBytes = kScreenWidth * 3;
    std::vector<png_byte> pixels(kRowBytes * kScreenHeight);
    std::vector<png_bytep> rows(kScreenHeight);
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
        const Rgb& colour = dac[screen[i]];
        pixels[3 * i] = ScaleDacTo8Bit(colour.red);
        pixels[3 * i + 1] = ScaleDacTo8Bit(colour.green);
        pixels[3 * i + 2] = ScaleDacTo8Bit(colour.blue);
    }
    for (int y = 0; y < kScreenHeight; ++y) rows[y] = pixels.data() + kRowBytes * y;
    PngError error{};
    errno = 0;
    if (Encode(file, rows.data(), &error)) return std::nullopt;
    // A failed write reaches us as libpng's generic text; the system's reason says more.
    return errno != 0 ? std::string(std::strerror(errno)) : std::string(error.text);
}

}  // namespace platform
