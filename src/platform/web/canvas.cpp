// The picture is drawn by the page's glue (page.js); this side decides when, and where
// in the canvas, with the same layout as the window: the 320 x 200 picture (or the
// magnifier's part of it) enlarged by whole factors with sharp edges, then scaled
// smoothly into the 4:3 rectangle.
#include "platform/web/canvas.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/change_detect.hpp"
#include "platform/machine.hpp"
#include "platform/magnifier.hpp"
#include "platform/message_overlay.hpp"
#include "platform/png.hpp"
#include "platform/web/picture_name.hpp"
#include "platform/web/rgba_picture.hpp"

// clang-format off
EM_JS(void, life_web_present, (const std::uint8_t* rgba, int width, int height, int x, int y, int pictureWidth,
                               int pictureHeight, int factorX, int factorY, int viewX, int viewY, int viewWidth,
                               int viewHeight), {
    lifePage.present(HEAPU8.subarray(rgba, rgba + 256000), width, height, x, y, pictureWidth, pictureHeight,
                     factorX, factorY, viewX, viewY, viewWidth, viewHeight);
});
// The 256000 bytes are 320 x 200 pixels of 4 bytes. `subarray` is a view of the module's memory,
// not a copy, and the next picture overwrites the same buffer.
EM_JS(void, life_web_keep_first_drawn, (const std::uint8_t* rgba), {
    lifePage.keepFirstDrawn(HEAPU8.subarray(rgba, rgba + 256000));
});
// A pointer arrives here as a byte address, so the length is in bytes too: 4 for each 32-bit
// pixel.
EM_JS(void, life_web_overlay, (const char* text, const std::uint32_t* pixels, int width, int height, int x, int y), {
    lifePage.overlay(UTF8ToString(text), HEAPU8.subarray(pixels, pixels + 4 * width * height), width, height, x, y);
});
EM_JS(void, life_web_blank, (), { lifePage.blank(); });
EM_JS(void, life_web_hide_cursor, (), { lifePage.hideCursor(); });
EM_JS(void, life_web_toggle_fullscreen, (), { lifePage.toggleFullscreen(); });
// `slice` copies the bytes, unlike `subarray` above: the caller's vector is freed as soon as
// SavePicture returns, so the page needs its own.
EM_JS(void, life_web_download, (const std::uint8_t* bytes, int size, const char* name), {
    lifePage.download(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name));
});
EM_JS(void, life_web_ended, (int status), { lifePage.ended(status); });
EM_JS(void, life_web_message, (const char* text), { lifePage.message(UTF8ToString(text)); });
// clang-format on

namespace platform::web::canvas {
namespace {

constexpr const char* kCanvas = "#screen";

std::uint8_t rgba[kRgbaBytes];
bool open = false;
// Never set back, so Close and a later Open do not replace the first drawn picture.
bool firstDrawnKept = false;
PageSize pageSize{0, 0};
Size pixelSize{0, 0};

// Measures the canvas; a new size needs a new picture even if the screen is the same.
void Measure() {
    // Stay 0 if the canvas element is not found.
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    double ratio = emscripten_get_device_pixel_ratio();
    // CSS pixels times the device ratio, rounded to whole device pixels: 640.5 wide at a ratio of
    // 1.5 is 960.75, so 961.
    Size pixels{static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio))};
    if (pixels.width != pixelSize.width || pixels.height != pixelSize.height) change::RequestRepaint();
    pageSize = PageSize{width, height};
    pixelSize = pixels;
}

}  // namespace

void Open() {
    // Set before ShowIfChanged, which returns at once while this is false.
    open = true;
    // The screen may be the same as when last shown, yet Close has blanked the canvas, so a
    // picture is asked for regardless.
    change::RequestRepaint();
    ShowIfChanged();
}

void Close() {
    open = false;
    life_web_blank();
}

// Returns true only when a picture went to the page. Measure and the message's expiry come before
// PictureDue because either may request the repaint it answers for.
bool ShowIfChanged() {
    if (!open) return false;
    Measure();
    if (overlay::Expire(static_cast<std::int64_t>(emscripten_get_now()))) change::RequestRepaint();
    if (!change::PictureDue(ScreenMemory(), machine::Dac())) return false;
    // The whole screen is expanded whatever the magnifier shows; the part to enlarge goes to the
    // page as a rectangle.
    ExpandToRgba(ScreenMemory(), machine::Dac(), rgba);
    // The magnifier's part of the screen in the picture's rectangle.
    Rect picture = PictureRect(pixelSize);
    magnifier::View view = magnifier::Current();
    Size factors = magnifier::PrescaleFactors(view, picture);
    Rect shown = magnifier::Source(view);
    life_web_present(rgba, pixelSize.width, pixelSize.height, picture.x, picture.y, picture.width, picture.height,
                     factors.width, factors.height, shown.x, shown.y, shown.width, shown.height);
    // Drawn over the picture by a call of its own, so `rgba` never contains the message, and
    // neither does the first drawn picture kept below.
    if (!overlay::Standing().empty()) {
        const int scale = overlay::ScaleFor(pixelSize, overlay::Standing().size());
        const overlay::Bitmap message = overlay::Render(overlay::Standing(), scale);
        const Rect where = overlay::Placement(message, scale);
        const std::string text(overlay::Standing());
        life_web_overlay(text.c_str(), message.pixels.data(), message.width, message.height, where.x, where.y);
    }
    if (!firstDrawnKept && change::AnythingDrawn(ScreenMemory())) {
        firstDrawnKept = true;
        life_web_keep_first_drawn(rgba);
    }
    // Reached only after the picture is handed over; the early returns above leave the record of
    // what was shown untouched.
    change::MarkShown(ScreenMemory(), machine::Dac());
    return true;
}

PageSize SizeOnPage() { return pageSize; }
Size PixelSize() { return pixelSize; }

void HideCursor() { life_web_hide_cursor(); }

void ToggleFullscreen() { life_web_toggle_fullscreen(); }

// Made from screen memory and the palette, not from the canvas, so neither the message nor the
// magnifier's view is passed on. An empty result ends it with no download and no announcement.
void SavePicture() {
    std::vector<std::uint8_t> png = png::ScreenPng(ScreenMemory(), machine::Dac(), png::kAsSeen);
    if (png.empty()) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "life-%Y%m%d-%H%M%S", &local);
    // The stamp counts whole seconds, so two saves within one second pass the same stamp here.
    std::string name = picture_name::Next(stamp);
    life_web_download(png.data(), static_cast<int>(png.size()), name.c_str());
    Announce("picture saved as " + name);
}

// Draws nothing itself: the message appears at the next ShowIfChanged. Its time comes from the
// same millisecond clock that Expire is given there.
void ShowMessage(std::string_view message) {
    overlay::Show(message, static_cast<std::int64_t>(emscripten_get_now()));
    change::RequestRepaint();
}

void Announce(std::string_view message) {
    // A string_view need not end in a zero byte, which UTF8ToString relies on, hence the copy.
    const std::string text(message);
    life_web_message(text.c_str());
    ShowMessage(message);
}

void ShowEnd(int exitCode) { life_web_ended(exitCode); }

}  // namespace platform::web::canvas
