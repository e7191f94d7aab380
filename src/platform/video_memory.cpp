// Screen memory, DAC registers and the blanking bit, the same for every backend.
#include "platform/video_memory.hpp"

#include <cstring>

namespace platform {
namespace {

std::uint8_t screenMemory[kScreenBytes];
std::array<Rgb, 256> dac = kDefaultPalette;
std::uint8_t mode = kModeText;
bool blanked = false;

}  // namespace

namespace video {

void SwitchMode(std::uint8_t newMode) {
    mode = newMode;
    if (newMode == kModeGraphics) {
        std::memset(screenMemory, 0, sizeof screenMemory);
        dac = kDefaultPalette;
    }
}

std::uint8_t CurrentMode() { return mode; }
const std::array<Rgb, 256>& Dac() { return dac; }

}  // namespace video

void SetDacRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // A DAC register holds six bits per channel; the upper bits are not stored.
    dac[index] = Rgb{static_cast<std::uint8_t>(red & 0x3F), static_cast<std::uint8_t>(green & 0x3F),
                     static_cast<std::uint8_t>(blue & 0x3F)};
}

bool DisplayBlanked() {
    // There is no beam to wait for: the bit flips at every read, so a wait for the
    // start of a blanking interval costs at most two reads.
    blanked = !blanked;
    return blanked;
}

std::uint8_t* ScreenMemory() { return screenMemory; }

}  // namespace platform
