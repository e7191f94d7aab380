// MenuLoop and HitMenu. While it waits for a press, the menu also takes what waits in
// the line of requests and patterns, one entry a poll.
#include "shell/shell.hpp"

#include "mouse/mouse.hpp"
#include "screen/screen.hpp"

namespace shell {

// The menu waits for a press, follows the pointer to the release and runs the command whose box
// holds that point. Between commands the clip rests in the save slot, and it is put back before
// the next one starts. Case numbers are table positions plus one, so the table and the switch must
// keep the same order.
std::int16_t HitMenu(std::int16_t x, std::int16_t y) {
    for (std::size_t i = 0; i < MenuTable.size(); ++i) {
        const MenuEntry& e = MenuTable[i];
        // Both edges count: (156, 195) gives 4, while (110, 195), between two boxes, gives 0.
        if (e.X1 <= x && x <= e.X2 && e.Y1 <= y && y <= e.Y2) return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

void MenuLoop() {
    screen::SaveClipFull();
    for (const MenuEntry& e : MenuTable) screen::DrawText(e.X1, e.Y1, kColourText, kColourMenu, e.Caption);
    screen::FillBox(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, kColourOutside);

    bool finished = false;
    do {
        screen::SaveClipFull();
        do {
            PollAndTrackPointer();
            TakeWaitingEntry();
        } while (!mouse::MouseState.LeftPressed);
        do {
            PollAndTrackPointer();
        } while (mouse::MouseState.LeftDown);
        screen::HidePointer();
        const std::int16_t index = HitMenu(PointerColumn(), PointerRow());
        screen::RestoreClip();
        switch (index) {
            case 1:
                FrameCommand();
                NoteFrameChosen();
                FrameCellsSet({});
                break;
            case 2:
                DrawCommand();
                break;
            case 3:
                RunCommand();
                break;
            case 4:
                finished = true;
                break;
            default:  // a release outside every box starts nothing
                break;
        }
    } while (!finished);
}

}  // namespace shell
