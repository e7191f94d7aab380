// Pure geometry of the picture in its output, testable alone.
#include "platform/picture_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/platform.hpp"

namespace platform {
namespace {

// The screen as a monitor showed it: its pixels stretched over a 4:3 tube.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kShownWidth = kScreenWidth;
constexpr int kShownHeight = kScreenWidth * kAspectHeight / kAspectWidth;

int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

Rect PictureRect(Size output) {
    if (output.width <= 0 || output.height <= 0) return Rect{0, 0, 0, 0};
    int width = output.width;
    int height = output.height;
    // Rounded to the nearest pixel; both roundings stay inside the output.
    if (output.width * kAspectHeight >= output.height * kAspectWidth) {
        width = (output.height * kAspectWidth + kAspectHeight / 2) / kAspectHeight;
    } else {
        height = (output.width * kAspectHeight + kAspectWidth / 2) / kAspectWidth;
    }
    return Rect{(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Size InitialWindowSize(Size usableDesktop) {
    // Room for the title bar and borders the window manager adds.
    int roomWidth = usableDesktop.width - std::max(32, usableDesktop.width / 20);
    int roomHeight = usableDesktop.height - std::max(48, usableDesktop.height / 20);
    int multiple = std::min(roomWidth / kShownWidth, roomHeight / kShownHeight);
    if (multiple >= 1) return Size{kShownWidth * multiple, kShownHeight * multiple};
    double scale = std::min(static_cast<double>(roomWidth) / kShownWidth,
                            static_cast<double>(roomHeight) / kShownHeight);
    int width = std::max(4, static_cast<int>(kShownWidth * scale));
    return Size{width, width * kAspectHeight / kAspectWidth};
}

Size PrescaleFactors(Rect destination) {
    return Size{std::max(1, CeilDiv(destination.width, kScreenWidth)),
                std::max(1, CeilDiv(destination.height, kScreenHeight))};
}

DriverPoint WindowPointToDriver(int windowX, int windowY, Size window, Size output) {
    Rect picture = PictureRect(output);
    if (window.width <= 0 || window.height <= 0 || picture.width <= 0) return DriverPoint{0, 0};
    // The centre of the window point, in output pixels.
    double outputX = (windowX + 0.5) * output.width / window.width;
    double outputY = (windowY + 0.5) * output.height / window.height;
    double column = std::floor((outputX - picture.x) * kScreenWidth / picture.width);
    double row = std::floor((outputY - picture.y) * kScreenHeight / picture.height);
    int clampedColumn = static_cast<int>(std::clamp(column, 0.0, kScreenWidth - 1.0));
    int clampedRow = static_cast<int>(std::clamp(row, 0.0, kScreenHeight - 1.0));
    return DriverPoint{2 * clampedColumn, clampedRow};
}

}  // namespace platform
