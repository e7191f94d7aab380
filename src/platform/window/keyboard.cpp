// The keyboard buffer as the program reads it; events fill it, so each read pumps them.
#include "platform/key_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/window/window_input.hpp"
#include "platform/window/window_video.hpp"

namespace platform {
namespace {

constexpr int kKeyWaitSliceMs = 100;

}  // namespace

bool KeyWaiting() {
    window::input::Pump();
    return !keys::Empty();
}

std::uint8_t ReadKeyCode() {
    window::input::Pump();
    while (keys::Empty()) {
        // The window stays alive, and shows what the program drew before it waited.
        window::display::ShowIfChanged();
        window::input::WaitForEvent(kKeyWaitSliceMs);
    }
    return keys::Pop();
}

}  // namespace platform
