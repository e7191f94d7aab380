// The program itself over the screen library, the mouse and the cells: start-up, the
// opening title, the menu on the text row and its three commands ("cadre", "dessine",
// "lance"), patterns opened into the field and written back out, and the player's
// requests with the frame's count. Also where it draws and in which colours, and the
// pointer as the commands read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace shell {

// --- The screen layout: the field above the text row, the three users of the text row,
// and the colour indices as the program has always had them. ---

// The field: every row above the text row, the whole width of the screen.
constexpr std::int16_t kFieldLeft = 0;
constexpr std::int16_t kFieldTop = 0;
constexpr std::int16_t kFieldRight = screen::kMaxX;
constexpr std::int16_t kFieldBottom = 189;

// The text row, the bottom ten rows: menu captions on the left, then the draw
// command's coordinate read-out and the run command's generation label.
constexpr std::int16_t kTextRowTop = kFieldBottom + 1;
constexpr std::int16_t kTextRowBottom = screen::kMaxY;
constexpr std::int16_t kReadoutX = 210;
constexpr std::int16_t kLabelX = 230;
// Every generation label is padded to 11 characters, the longest label the counter ever
// had ("etape-32768"), so a shorter one paints over every digit a longer one left.
constexpr std::size_t kLabelLength = 11;

// Colour indices.
constexpr std::uint8_t kColourClear = 0;     // dead cells, cleared areas, a new frame; no text background
constexpr std::uint8_t kColourLive = 1;      // live cells, made white at start
constexpr std::uint8_t kColourMenu = 2;      // background of the menu captions and the generation label
constexpr std::uint8_t kColourReadout = 3;   // background of the coordinate read-out
constexpr std::uint8_t kColourOutside = 6;   // the field outside the frame
constexpr std::uint8_t kColourText = 15;     // text, crosshair and band

// --- The pointer in pixels: the driver's X halved (as an unsigned value) and its Y; and
// the poll that keeps the crosshair on it. ---

inline std::int16_t PointerColumn() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(mouse::MouseState.X) >> 1);
}
inline std::int16_t PointerRow() { return mouse::MouseState.Y; }

// Polls once; the crosshair is redrawn only where the mouse is at rest.
inline void PollAndTrackPointer() {
    if (mouse::PollMouse()) screen::DrawPointer(PointerColumn(), PointerRow(), kColourText);
}

// --- The program (program.cpp). ---

// The program's entry: start-up, title, menu, shutdown. A backend's main() calls it.
// Runs the whole program and ends it with its exit code; never returns.
[[noreturn]] void RunProgram();

// The opening title: "JEU DE LA VIE" turned into live cells and run until stopped.
// Expects a black screen, the whole-screen clip and cleared grids; returns with the
// whole-screen clip again and the title frame as LifeRegion.
void TitleSequence();

// --- The menu on the text row: four captions, clicks judged where the button is
// released (menu.cpp). ---

struct MenuEntry {
    std::int16_t X1;
    std::int16_t Y1;
    std::int16_t X2;
    std::int16_t Y2;
    std::string_view Caption;
};

// The box of "fin" ends at x 168, inside its caption: only its first 13 columns answer.
inline constexpr std::array<MenuEntry, 4> MenuTable = {{
    {5, kTextRowTop, 45, kTextRowBottom, "cadre"},
    {50, kTextRowTop, 106, kTextRowBottom, "dessine"},
    {111, kTextRowTop, 151, kTextRowBottom, "lance"},
    {156, kTextRowTop, 168, kTextRowBottom, "fin"},
}};

// 1-4 for the first entry whose box holds (x, y), 0 for none.
std::int16_t HitMenu(std::int16_t x, std::int16_t y);

// Draws the menu and runs commands until "fin"; returns with the pointer hidden.
void MenuLoop();

// --- The commands. ---

// "cadre" (frame_command.cpp): throw away every cell and drag out a new frame, which
// becomes the clip.
void FrameCommand();

// Waits for the left button down, then follows the pointer (only where the mouse is at
// rest, only right of and below the press point) until it is released. Both corners
// stay in the field: a row in the text row counts as the field's last row.
void DragRegion(std::int16_t& x1, std::int16_t& y1, std::int16_t& x2, std::int16_t& y2);

// "dessine" (draw_command.cpp): each click with the mouse at rest flips one cell of the
// frame; the right button ends it. Works under the clip in the save slot; returns with
// it, x 210-319 of the text row black.
void DrawCommand();

// "lance" (run_command.cpp): generations with the "etape" counter until a key or the left
// button. Returns with the clip it was given, the button up and one waiting key code
// discarded.
void RunCommand();

// For the tests: the run's counter as its label shows it, in at most 6 characters: in full
// up to 999999, then whole thousands, millions and billions rounded down ("1000k",
// "100M", "99999G"). The counter stops at kCounterTop.
constexpr std::uint64_t kCounterTop = 99'999'999'999'999;
std::string CounterText(std::uint64_t counter);

// --- The frame's count (frame_count.cpp): generations computed since the frame's cells
// were last set, the live cells, and the start point a reset brings back. ---

struct FrameCount {
    std::uint64_t Generation;  // since "cadre", a placed pattern, a random fill or a reset
    std::uint32_t Population;  // the frame's live cells, border included, in CurrentGrid
};
FrameCount CountFrame();

// "cadre", a placed pattern (named `placedPattern`) or a random fill has set the frame's
// cells: the count is 0 again and the start point is gone.
void FrameCellsSet(std::string_view placedPattern);
// The name of the pattern placed last, until the next "cadre" or random fill.
std::string PlacedPatternName();

// Around every generation computed: the first after the cells were set keeps the frame's
// cells of both grids, each by its role, as the start point; each one counts.
void BeforeGeneration();
void GenerationComputed();
// The start point back into both grids by role, and the count 0; false, changing
// nothing, when there is none (the count is 0).
bool RestoreStartPoint();

// --- The line (requests.cpp): the player's requests and the accepted pattern, in the
// order made, each taken by the menu after one of its pointer polls. ---

constexpr std::size_t kMostRequestsWaiting = 256;

// The platform's RequestLine: a request joins the line's end, unless kMostRequestsWaiting
// already wait; and whether anything waits at all.
platform::RequestAnswer MakeRequest(platform::Request request, std::uint64_t seed);
bool EntriesWaiting();

// An accepted pattern joins the line's end; one still waiting leaves its place.
void PatternJoinsLine();

// The menu's step after each pointer poll while it waits for a press: the line's first
// entry is taken, if there is one, and done. A step, a reset or a random fill leaves the
// clip and its save slot as they were; a pattern leaves them as after "cadre".
void TakeWaitingEntry();

// For the tests: the random fill's generator, SplitMix64, one output from `state`.
std::uint64_t NextRandom(std::uint64_t& state);

// Nothing waiting, no pattern, no frame chosen, the count 0: as at load, for in-process runs.
void ResetLoadState();

// --- Opened patterns (pattern_place.cpp): checked when offered, kept until the menu is
// ready, then placed as "cadre" would leave a frame chosen for them; and the frame's
// cells written back out. ---

// Reads and checks a pattern file's bytes; unless refused, keeps it (in place of one still
// waiting) and puts it in the line. The platform's PatternReader.
platform::PatternAnswer OfferPattern(std::string_view name, std::string_view bytes,
                                     platform::Offered what = platform::Offered::File);

// The line's entry for the waiting pattern has been taken: places it, and leaves the clip
// and its save slot as after "cadre".
void PlaceWaitingPattern();

// "cadre" has chosen the frame: a pattern that fits in it goes there.
void NoteFrameChosen();

// The live cells of the frame, its border included, as RLE; `name` for its #N line.
std::string FrameAsRle(std::string_view name);

// No pattern waiting, no frame chosen: as at load.
void ResetPatternState();

}  // namespace shell
