// Writes dumps with stdio and pictures with libpng, reporting failures as text instead of
// aborting, so the run can end with a message naming the file.
#include "platform/script/dump_files.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.hpp"

namespace platform::script {
namespace {

std::string SystemReason() { return std::strerror(errno); }

// Flushes and closes `file`; the reason of the first failure, if any.
std::optional<std::string> FinishFile(std::FILE* file) {
    if (std::fflush(file) != 0) {
        std::string reason = SystemReason();
        std::fclose(file);
        return reason;
    }
    if (std::fclose(file) != 0) return SystemReason();
    return std::nullopt;
}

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
bool EncodePng(std::FILE* file, png_bytep* rows, PngError* error) {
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
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::string> WriteRawFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return SystemReason();
    if (std::fwrite(bytes, 1, size, file) != size) {
        std::string reason = SystemReason();
        std::fclose(file);
        return reason;
    }
    return FinishFile(file);
}

std::optional<std::string> WritePngFile(const std::string& path, const std::uint8_t* screen,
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

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return SystemReason();
    PngError error{};
    errno = 0;
    if (!EncodePng(file, rows.data(), &error)) {
        // A failed write reaches us as libpng's generic text; the system's reason says more.
        std::string reason = errno != 0 ? SystemReason() : std::string(error.text);
        std::fclose(file);
        return reason;
    }
    return FinishFile(file);
}

}  // namespace platform::script
