// The video BIOS mode switch: the memory effect is shared; the window is the monitor,
// there only while the graphics mode is on.
#include "platform/platform.hpp"
#include "platform/video_memory.hpp"
#include "platform/window/window_video.hpp"

namespace platform {

void SetVideoMode(std::uint8_t mode) {
    video::SwitchMode(mode);
    if (mode == kModeGraphics) {
        window::display::Open();
    } else {
        window::display::Close();
    }
}

}  // namespace platform
