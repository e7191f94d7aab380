// The program in its fixed order: start-up, the opening title, the menu, shutdown. The
// title seeds the cells from the pixels its words drew, then runs them.
#include "shell/shell.hpp"

#include <new>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace shell {
namespace {

// How long the words stand before they come alive. On the slow PC the program was
// written for, they stood while the cells were taken from them; a machine of today
// would replace them with the first generation before anyone could read them.
constexpr unsigned kWordsStandMs = 1500;

life::CellGrid* AllocateGrid() {
    std::uint8_t* block = platform::AllocateBlock(life::kGridBytes);
    if (block == nullptr) {
        platform::WriteErrorLine("fatal: out of memory: a 64,000-byte cell grid cannot be allocated");
        platform::EndProgram(203);
    }
    auto* grid = new (block) life::CellGrid;
    grid->fill(0);
    return grid;
}

void FreeGrid(life::CellGrid* grid) { platform::FreeBlock(reinterpret_cast<std::uint8_t*>(grid)); }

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

void RunProgram() {
    // The screen library is ready before the body runs, as its users expect.
    screen::ScreenInit();

    mouse::MouseCheck();  // still in text mode, so a missing driver is reported there
    screen::EnterGraphics();
    mouse::HideDriverCursor();
    screen::SetPaletteEntry(63, 63, 63, kColourLive);  // full white
    life::LifeRegion = {kFieldLeft, kFieldRight, kFieldTop, kFieldBottom};
    life::CurrentGrid = AllocateGrid();
    life::NextGrid = AllocateGrid();

    TitleSequence();
    screen::ClearScreen();
    MenuLoop();

    screen::LeaveGraphics();
    // Either buffer may be current by now, depending on how many steps ran.
    FreeGrid(life::CurrentGrid);
    FreeGrid(life::NextGrid);
    life::CurrentGrid = life::NextGrid = nullptr;
    platform::EndProgram(0);
}

}  // namespace shell
