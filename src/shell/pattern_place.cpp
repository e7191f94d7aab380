// The waiting pattern and where it goes: the frame chosen last when the pattern fits in
// its interior, else the whole field; centred there, its cells set as if clicked.
#include "shell/shell.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "life/engine.hpp"
#include "pattern/pattern.hpp"
#include "screen/screen.hpp"

namespace shell {
namespace {

std::optional<pattern::Pattern> waiting;
std::string waitingName;  // as the title bar shows it: the file's own name, else the offer's
bool frameChosen = false;

bool FitsInside(const life::Region& r, const pattern::Pattern& p) {
    // The border does not count: a frame from 10 to 20 has nine inner columns, so a width of 9
    // fits and 10 does not.
    return r.X2 - r.X1 - 1 >= p.Width && r.Y2 - r.Y1 - 1 >= p.Height;
}

}  // namespace

platform::PatternAnswer OfferPattern(std::string_view name, std::string_view bytes, platform::Offered what) {
    pattern::ReadResult result = pattern::ReadPattern(bytes, name);
    if (result.Error) return {false, *result.Error};
    // Text is named by where it came from: "pattern from the clipboard opened".
    std::string from = what == platform::Offered::Text ? "from " : "";
    std::string taken = "pattern " + from + platform::Printable(name) + " opened, " +
                        std::to_string(result.Read.Width) + " x " + std::to_string(result.Read.Height);
    waitingName = result.Read.Name.empty() ? platform::Printable(name) : result.Read.Name;  // the reader's is printable
    waiting = std::move(result.Read);
    PatternJoinsLine();
    return {true, taken};
}

void NoteFrameChosen() { frameChosen = true; }

void PlaceWaitingPattern() {
    if (!waiting) return;
    const pattern::Pattern p = std::move(*waiting);
    waiting.reset();
    life::Region& r = life::LifeRegion;
    if (!frameChosen || !FitsInside(r, p)) r = {kFieldLeft, kFieldRight, kFieldTop, kFieldBottom};
    frameChosen = true;

    screen::HidePointer();
    life::CurrentGrid->fill(0);
    life::NextGrid->fill(0);
    screen::SetClip(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
    screen::FillBox(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, kColourOutside);
    screen::FillBox(r.X1, r.Y1, r.X2, r.Y2, kColourClear);
    screen::SetClip(r.X1, r.Y1, r.X2, r.Y2);
    const int left = r.X1 + 1 + (r.X2 - r.X1 - 1 - p.Width) / 2;
    const int top = r.Y1 + 1 + (r.Y2 - r.Y1 - 1 - p.Height) / 2;
    for (const pattern::Cell& c : p.Cells) {
        const auto x = static_cast<std::int16_t>(left + c.X), y = static_cast<std::int16_t>(top + c.Y);
        (*life::CurrentGrid)[life::CellIndex(x, y)] = 1;
        screen::PutPixel(x, y, kColourLive);
    }
    // As the menu's own save after a "cadre": the frame in the slot, the whole screen clipped.
    screen::SaveClipFull();
    FrameCellsSet(waitingName);
}

std::string FrameAsRle(std::string_view name) {
    std::vector<pattern::Cell> cells;
    const life::Region& r = life::LifeRegion;
    // RunProgram sets the grid pointer to null at shutdown; the RLE is then written from an empty
    // list.
    if (life::CurrentGrid != nullptr) {
        for (int x = std::max<int>(r.X1, 0); x <= std::min<int>(r.X2, life::kGridColumns - 1); ++x) {
            for (int y = std::max<int>(r.Y1, 0); y <= std::min<int>(r.Y2, life::kGridRows - 1); ++y) {
                if ((*life::CurrentGrid)[life::CellIndex(x, y)] != 0) cells.push_back({x, y});
            }
        }
    }
    return pattern::WriteRle(std::move(cells), name);
}

void ResetPatternState() {
    waiting.reset();
    waitingName.clear();
    frameChosen = false;
}

}  // namespace shell
