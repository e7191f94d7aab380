// The mouse driver's functions. A poll is also where a changed screen is shown: the
// program polls once per generation, so a picture per poll is one per generation.
#include <SDL.h>

#include "platform/platform.hpp"
#include "platform/window/window_input.hpp"
#include "platform/window/window_stats.hpp"
#include "platform/window/window_video.hpp"

namespace platform {
namespace {

// How long a poll with nothing new to show waits for input: short enough that two
// polls at rest come quickly once the mouse stops, long enough to leave the CPU idle.
constexpr int kIdlePollWaitMs = 10;

}  // namespace

std::uint16_t MouseReset() { return kMousePresent; }

void MouseHideCursor() { SDL_ShowCursor(SDL_DISABLE); }

MouseReport MouseRead() {
    window::stats::CountPoll();
    window::input::Pump();
    if (!window::display::ShowIfChanged() && window::display::IsOpen()) {
        window::input::WaitForEvent(kIdlePollWaitMs);
    }
    window::input::Pump();
    return window::input::ReadMouse();
}

}  // namespace platform
