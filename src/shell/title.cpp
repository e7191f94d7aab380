// TitleSequence: seed the cells from the pixels the title text drew, then run them.
#include "shell/title.hpp"

#include "life/engine.hpp"
#include "platform/platform.hpp"
#include "screen/surface.hpp"
#include "screen/text.hpp"
#include "shell/run_command.hpp"
#include "shell/screen_layout.hpp"

namespace shell {
namespace {

// How long the words stand before they come alive. On the slow PC the program was
// written for, they stood while the cells were taken from them; a machine of today
// would replace them with the first generation before anyone could read them.
constexpr unsigned kWordsStandMs = 1500;

}  // namespace

void TitleSequence() {
    screen::DrawText(108, 96, kColourText, kColourClear, "JEU DE LA VIE");
    platform::WaitMilliseconds(kWordsStandMs);
    life::LifeRegion = {60, 260, 60, 140};
    const life::Region& r = life::LifeRegion;
    for (std::int16_t x = r.X1; x <= r.X2; ++x) {
        for (std::int16_t y = r.Y1; y <= r.Y2; ++y) {
            (*life::CurrentGrid)[life::CellIndex(x, y)] = screen::GetPixel(x, y) == kColourText ? 1 : 0;
        }
    }
    screen::SetClip(60, 60, 260, 140);
    RunCommand();
    screen::SaveClipFull();
}

}  // namespace shell
