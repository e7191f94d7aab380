// A copy of the last picture's inputs; comparing 64,000 bytes costs microseconds, far
// less than a picture that did not need showing.
#include "platform/change_detect.hpp"

#include <algorithm>
#include <cstring>

#include "platform/platform.hpp"

namespace platform::change {
namespace {

std::uint8_t shownScreen[kScreenBytes];
std::array<machine::Rgb, 256> shownDac{};
bool repaint = true;

}  // namespace

bool PictureDue(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac) {
    return repaint || std::memcmp(screen, shownScreen, kScreenBytes) != 0 || dac != shownDac;
}

void MarkShown(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac) {
    std::memcpy(shownScreen, screen, kScreenBytes);
    shownDac = dac;
    repaint = false;
}

void RequestRepaint() { repaint = true; }

bool AnythingDrawn(const std::uint8_t* screen) {
    return std::any_of(screen, screen + kScreenBytes, [](std::uint8_t pixel) { return pixel != 0; });
}

}  // namespace platform::change
