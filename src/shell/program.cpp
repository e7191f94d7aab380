// Start-up and shutdown, in their fixed order.
#include "shell/program.hpp"

#include <new>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "screen/surface.hpp"
#include "shell/menu.hpp"
#include "shell/screen_layout.hpp"
#include "shell/title.hpp"

namespace shell {
namespace {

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
