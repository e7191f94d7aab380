// RunCommand: step, show, poll, label, until a key is waiting or the left button is down;
// and the counter's text, which never wraps and never grows past six characters.
#include "shell/shell.hpp"

#include <algorithm>
#include <string>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace shell {

std::string CounterText(std::uint64_t counter) {
    counter = std::min(counter, kCounterTop);
    // Each unit takes over where the one before would need a seventh character.
    if (counter < 1'000'000) return std::to_string(counter);
    if (counter < 100'000'000) return std::to_string(counter / 1'000) + "k";
    if (counter < 100'000'000'000) return std::to_string(counter / 1'000'000) + "M";
    return std::to_string(counter / 1'000'000'000) + "G";
}

void RunCommand() {
    std::uint64_t counter = 0;
    for (bool first = true;; first = false) {
        BeforeGeneration();
        life::RunGeneration(first);  // StepGeneration, then ShowRegion
        GenerationComputed();
        mouse::PollMouse();  // only the buttons matter here, not whether the mouse moved
        screen::SaveClipFull();
        std::string label = "etape" + CounterText(counter);
        label.resize(kLabelLength, ' ');
        screen::BlitText(kLabelX, kTextRowTop, kColourText, kColourMenu, label);
        screen::RestoreClip();
        if (counter < kCounterTop) ++counter;
        if (platform::KeyWaiting()) break;
        if (mouse::MouseState.LeftDown) break;
    }
    do {
        mouse::PollMouse();
    } while (mouse::MouseState.LeftDown);
    if (platform::KeyWaiting()) platform::ReadKeyCode();
}

}  // namespace shell
