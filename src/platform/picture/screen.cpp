// A copy of the last picture's inputs; comparing 64,000 bytes costs microseconds, far
// less than a picture that did not need showing. One table lookup per pixel.
#include "platform/picture/screen.hpp"

#include <algorithm>
#include <cstring>

#include "platform/platform.hpp"

namespace platform::picture::screen {
namespace {

std::uint8_t shownScreen[kScreenBytes];
std::array<machine::Rgb, 256> shownDac{};
// Starts true because shownScreen begins zeroed, so a blank first screen could otherwise compare
// equal and not be shown.
bool repaint = true;

}  // namespace

Palette Colours(const std::array<machine::Rgb, 256>& dac, Order order) {
    Palette palette{};
    for (std::size_t i = 0; i < dac.size(); ++i) {
        const std::uint32_t red = machine::ScaleDacTo8Bit(dac[i].red);
        const std::uint32_t green = machine::ScaleDacTo8Bit(dac[i].green);
        const std::uint32_t blue = machine::ScaleDacTo8Bit(dac[i].blue);
        if (order == Order::Argb) {
            // Red 255, green 128, blue 0 gives 0xFFFF8000.
            palette[i] = 0xFF000000u | red << 16 | green << 8 | blue;
        } else {
            // Laid out byte by byte, so the order in memory is the same whatever the machine's
            // endianness.
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                           static_cast<std::uint8_t>(blue), 255};
            std::memcpy(&palette[i], bytes, 4);
        }
    }
    return palette;
}

void Expand(const std::uint8_t* screen, const Palette& palette, void* pixels, int pitchBytes) {
    auto* row = static_cast<std::uint8_t*>(pixels);
    // The pitch is in bytes and may exceed a row's 4 * kScreenWidth; the padding is left
    // untouched.
    for (int y = 0; y < kScreenHeight; ++y, row += pitchBytes) {
        const std::uint8_t* in = screen + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) std::memcpy(row + 4 * x, &palette[in[x]], 4);
    }
}

bool PictureDue(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac) {
    // The DAC is compared too, since a palette change alters the picture while the screen bytes
    // stay the same.
    return repaint || std::memcmp(screen, shownScreen, kScreenBytes) != 0 || dac != shownDac;
}

// Pass the contents actually drawn: a change recorded here without being drawn would not make
// PictureDue true.
void MarkShown(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac) {
    std::memcpy(shownScreen, screen, kScreenBytes);
    shownDac = dac;
    repaint = false;
}

void RequestRepaint() { repaint = true; }

bool AnythingDrawn(const std::uint8_t* screen) {
    // Tests colour indexes, not colours: a nonzero index counts even if its DAC entry is black.
    return std::any_of(screen, screen + kScreenBytes, [](std::uint8_t pixel) { return pixel != 0; });
}

}  // namespace platform::picture::screen

