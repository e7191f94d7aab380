// RunCommand: step, show, poll, label, until a key is waiting or the left button is down.
#include "shell/shell.hpp"

#include <string>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace shell {
namespace {

// The width of the longest label, "etape-32768": padded to it with spaces, a shorter
// label paints over every digit a longer one left.
constexpr std::size_t kLabelLength = 11;

}  // namespace

void RunCommand() {
    std::int16_t counter = 0;  // wraps from 32767 to -32768, as it always has
    for (bool first = true;; first = false) {
        life::RunGeneration(first);  // StepGeneration, then ShowRegion
        mouse::PollMouse();  // only the buttons matter here, not whether the mouse moved
        screen::SaveClipFull();
        std::string label = "etape" + std::to_string(counter);
        label.resize(kLabelLength, ' ');
        screen::BlitText(kLabelX, kTextRowTop, kColourText, kColourMenu, label);
        screen::RestoreClip();
        ++counter;
        if (platform::KeyWaiting()) break;
        if (mouse::MouseState.LeftDown) break;
    }
    do {
        mouse::PollMouse();
    } while (mouse::MouseState.LeftDown);
    if (platform::KeyWaiting()) platform::ReadKeyCode();
}

}  // namespace shell
