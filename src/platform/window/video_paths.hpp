// How the picture reaches the window, by one of two paths. The hardware path: SDL's
// renderer enlarges the screen texture by whole factors with sharp edges into a target
// texture and scales it smoothly from there, which a graphics processor does for next to
// nothing. The software path: where the renderer could only be a software rasteriser,
// which costs more than a core at 60 pictures a second, the CPU scales the picture into
// the window's own surface, which the window system shows as it is (shared memory on
// X11), at a fraction of that. LIFE_RENDER_PATH=soft or hard forces either, so both can
// be tried on one machine.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/messages.hpp"
#include "platform/picture/screen.hpp"
#include "platform/picture/view.hpp"
#include "platform/platform.hpp"

namespace platform::window::video_paths {

enum class RenderPath { Hardware, Software };

// Makes the path's picture for the window: the renderer and its textures, or the window's
// surface; false, with SDL's error set, when it cannot be had. The path started last is
// the active one. `allowVsync`: let the renderer's vsync pace presents (not when the
// display has no refresh rate to wait for, or presents must never wait).
bool Start(RenderPath path, SDL_Window* window, bool allowVsync);
// Gives up both paths' resources (a software path's surface goes with the window).
void Stop();
RenderPath Active();

// The renderer's vsync on (where it can be trusted) or off; nothing on the software path.
void SetVsync(bool allow);

std::string RendererName();  // SDL's name for the renderer
std::string GlRenderer();    // the GL_RENDERER string, empty when not a GL renderer
bool VsyncTrusted();         // presents wait for the refresh (as far as can be told)

// Draws the view's part of the screen through the palette into the picture's rectangle
// of the frame being built, black around it; Present shows it. On the software path only
// the rows that changed since the last picture are drawn again and shown, unless
// `whole` (the window was exposed, resized, or a message came or went).
void Draw(const std::uint8_t* screen, const picture::screen::Palette& palette, picture::view::View view,
          bool whole);
// Copies the message's bitmap over the picture just drawn (a no-op without one).
void DrawOverlay(const picture::messages::Bitmap& bitmap, picture::view::Rect where);
void Present();

// Every texture is gone with the renderer's device; make the screen texture again.
void DeviceReset();

picture::view::Size OutputSize();

// --- For the tests: the choice of path, as pure decisions (the device checks are the
// caller's), and the CPU's scaling.

struct RenderPathChoice {
    std::optional<RenderPath> forced;  // nothing: choose by the machine
    std::string problem;               // a value that is neither soft nor hard, said once
};

RenderPathChoice ParseRenderPath(std::string_view environmentValue);

// The path to start with when nothing is forced: without any graphics device node the
// renderer could only be a software rasteriser, so the cost of starting it is spared.
RenderPath FirstRenderPath(const RenderPathChoice& choice, bool graphicsDevicePresent);

// A renderer that draws on the CPU: SDL's own software renderer, or GL implemented in
// software (`glRenderer` is the GL_RENDERER string, empty when not a GL renderer).
bool IsSoftwareRasteriser(std::string_view rendererName, std::string_view glRenderer);

// The picture scaled on the CPU as the renderer draws it: enlarged by whole factors,
// then scaled smoothly. Each destination pixel needs at most two source pixels a
// direction, so the two steps fold into one table per axis ("taps") and one pass over
// the destination. Destination pixel d shows source pixel `index` blended with
// `index + 1` by weight / 256; weight 0 is `index` alone.
struct Tap {
    int index;
    int weight;  // 0-255
};

// The taps for one axis: `sourceSize` pixels enlarged `factor` times, then sampled
// linearly at the centres of `destinationSize` pixels, clamped at the edges.
std::vector<Tap> AxisTaps(int sourceSize, int factor, int destinationSize);

// Writes the 320 x 200 screen through the palette into a destination of
// columns.size() x rows.size() ARGB pixels, `pitchBytes` apart row to row.
void ScaleScreen(const std::uint8_t* screen, const picture::screen::Palette& palette, const std::vector<Tap>& columns,
                 const std::vector<Tap>& rows, void* pixels, int pitchBytes);

// Between two pictures a run changes a few screen rows, and most destination pixels show
// none of them: only the destination rows that do are scaled again, and in each only the
// columns that show a change.

// A span of columns, first to last; empty when last < first.
struct Span {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
};

// For each screen row (0-199), the columns where `screen` differs from `before`.
using ScreenChanges = std::array<Span, kScreenHeight>;
ScreenChanges ChangedRows(const std::uint8_t* screen, const std::uint8_t* before);

// For each destination row, the destination columns that show any changed screen pixel:
// a destination pixel shows its taps' pixel, and the next one too where it blends the two.
std::vector<Span> PixelsShowing(const std::vector<Tap>& columns, const std::vector<Tap>& rows,
                                const ScreenChanges& changes);

// ScaleScreen for the columns of each destination row given in `write` (one span a row)
// alone; every other pixel is left as it is.
void ScaleScreenRows(const std::uint8_t* screen, const picture::screen::Palette& palette,
                     const std::vector<Tap>& columns, const std::vector<Tap>& rows, const std::vector<Span>& write,
                     void* pixels, int pitchBytes);

}  // namespace platform::window::video_paths
