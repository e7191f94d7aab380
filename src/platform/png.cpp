// PNG encoding shared by every backend: a header-only encoder, since the same code must
// also compile for WebAssembly, where no system PNG library is available.
#include "platform/png.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.hpp"
#include "platform/text.hpp"

namespace platform::png {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kHeaderChunkBytes = 4 + 4 + 13 + 4;  // length, type, IHDR data, CRC

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// Pixels 1.2 times as tall as wide (6:5 pixels per unit, unit unknown), for viewers that
// honour the aspect. The encoder writes none, and the chunk must come before the image data.
std::array<std::uint8_t, 21> AspectChunk() {
    std::array<std::uint8_t, 21> chunk{};
    PutBigEndian(chunk.data(), 9);
    std::memcpy(chunk.data() + 4, "pHYs", 4);
    PutBigEndian(chunk.data() + 8, 6);   // pixels per unit along x
    PutBigEndian(chunk.data() + 12, 5);  // along y
    chunk[16] = 0;                       // the unit is unknown: only the ratio counts
    PutBigEndian(chunk.data() + 17, Crc32(chunk.data() + 4, 4 + 9));
    return chunk;
}

void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> ScreenRgb(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac, PixelBlock block) {
    const std::size_t width = static_cast<std::size_t>(kScreenWidth) * block.width;
    std::vector<std::uint8_t> pixels(3 * width * kScreenHeight * block.height);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < kScreenHeight; ++y) {
        std::uint8_t* rowStart = out;
        for (int x = 0; x < kScreenWidth; ++x) {
            const machine::Rgb& colour = dac[screen[y * kScreenWidth + x]];
            const std::uint8_t rgb[3] = {machine::ScaleDacTo8Bit(colour.red), machine::ScaleDacTo8Bit(colour.green),
                                         machine::ScaleDacTo8Bit(colour.blue)};
            for (int i = 0; i < block.width; ++i, out += 3) std::memcpy(out, rgb, 3);
        }
        for (int copy = 1; copy < block.height; ++copy, out += 3 * width) std::memcpy(out, rowStart, 3 * width);
    }
    return pixels;
}

std::vector<std::uint8_t> ScreenPng(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac, PixelBlock block) {
    std::vector<std::uint8_t> pixels = ScreenRgb(screen, dac, block);
    const int width = kScreenWidth * block.width;
    const int height = kScreenHeight * block.height;
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(Collect, &png, width, height, 3, pixels.data(), 3 * width) ||
        png.size() < kSignatureBytes + kHeaderChunkBytes) {
        return {};
    }
    // Blocks of 5 x 6 already have the monitor's shape; only the screen itself needs the mark.
    if (block.width == 1 && block.height == 1) {
        std::array<std::uint8_t, 21> aspect = AspectChunk();
        png.insert(png.begin() + kSignatureBytes + kHeaderChunkBytes, aspect.begin(), aspect.end());
    }
    return png;
}

std::optional<std::string> EncodeScreenPng(std::FILE* file, const std::uint8_t* screen,
                                           const std::array<machine::Rgb, 256>& dac, PixelBlock block) {
    std::vector<std::uint8_t> png = ScreenPng(screen, dac, block);
    if (png.empty()) return std::string("out of memory for the picture");
    errno = 0;
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size()) {
        return errno != 0 ? text::SystemReason(errno) : std::string("write failed");
    }
    return std::nullopt;
}

}  // namespace platform::png
