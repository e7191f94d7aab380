// Decodes PNG files for checking what a user would see: RGB for the screen, any format libpng reads.
#pragma once

#include <png.h>

#include <array>
#include <string>
#include <vector>

namespace testsupport {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // empty when the file could not be decoded
    std::array<int, 3> At(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
    }
};

// The file's pixels in libpng's `format` (PNG_FORMAT_RGB, PNG_FORMAT_RGBA...); no
// pixels when it cannot be decoded.
struct DecodedPng {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

inline DecodedPng DecodePng(const std::string& path, png_uint_32 format) {
    DecodedPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = format;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return out;
}

inline RgbImage ReadPng(const std::string& path) {
    DecodedPng decoded = DecodePng(path, PNG_FORMAT_RGB);
    RgbImage out;
    out.width = decoded.width;
    out.height = decoded.height;
    out.rgb = std::move(decoded.pixels);
    return out;
}

}  // namespace testsupport
