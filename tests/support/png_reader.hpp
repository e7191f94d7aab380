// Decodes a PNG into 8-bit RGB triples, for checking what a user would see.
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

inline RgbImage ReadPng(const std::string& path) {
    RgbImage out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb = std::move(pixels);
    return out;
}

}  // namespace testsupport
