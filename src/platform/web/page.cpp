// The glue (page.js) draws the picture; this side decides when, and where in the canvas,
// with the window's layout: the 320 x 200 picture (or the magnifier's part of it)
// enlarged by whole factors with sharp edges, then scaled smoothly into the 4:3
// rectangle. Keys come through emscripten's HTML5 callbacks; pointer events, which those
// do not cover, come from the glue through life_web_pointer. Either may arrive while the
// program sleeps in a wait: they only record, and the glue resumes the program after the
// event's handlers have returned. A turn for the browser is an Asyncify unwind and rewind
// of the program's stack, dear next to a generation of a small field, so a run beyond
// one generation per refresh yields only about once a refresh (the shared speed machine
// decides when; this file gives it the page's calls).
#include "platform/web/page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/picture/actions.hpp"
#include "platform/picture/messages.hpp"
#include "platform/picture/screen.hpp"
#include "platform/picture/view.hpp"
#include "platform/png.hpp"
#include "platform/speed.hpp"
#include "platform/text.hpp"
#include "platform/web/page_logic.hpp"

// clang-format off
// The picture.
EM_JS(void, life_web_present, (const std::uint8_t* rgba, int width, int height, int x, int y, int pictureWidth,
                               int pictureHeight, int factorX, int factorY, int viewX, int viewY, int viewWidth,
                               int viewHeight), {
    lifePage.present(HEAPU8.subarray(rgba, rgba + 256000), width, height, x, y, pictureWidth, pictureHeight,
                     factorX, factorY, viewX, viewY, viewWidth, viewHeight);
});
EM_JS(void, life_web_keep_first_drawn, (const std::uint8_t* rgba), {
    lifePage.keepFirstDrawn(HEAPU8.subarray(rgba, rgba + 256000));
});
EM_JS(void, life_web_overlay, (const char* text, const std::uint32_t* pixels, int width, int height, int x, int y), {
    lifePage.overlay(UTF8ToString(text), HEAPU8.subarray(pixels, pixels + 4 * width * height), width, height, x, y);
});
EM_JS(void, life_web_blank, (), { lifePage.blank(); });
EM_JS(void, life_web_hide_cursor, (), { lifePage.hideCursor(); });
EM_JS(void, life_web_toggle_fullscreen, (), { lifePage.toggleFullscreen(); });
EM_JS(void, life_web_ended, (int status), { lifePage.ended(status); });
// The help line and downloads.
EM_JS(void, life_web_message, (const char* text), { lifePage.message(UTF8ToString(text)); });
EM_JS(void, life_web_show_hint, (const char* text), { lifePage.showHint(UTF8ToString(text)); });
EM_JS(void, life_web_end_hint, (), { lifePage.endHint(); });
EM_JS(void, life_web_download, (const std::uint8_t* bytes, int size, const char* name, const char* type), {
    lifePage.download(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(type));
});
EM_JS(void, life_web_pattern_said, (int taken, const char* text), { lifePage.patternSaid(taken, UTF8ToString(text)); });
EM_JS(void, life_web_pattern_limit, (double bytes), { lifePage.patternLimit(bytes); });
// Input and the waits.
EM_ASYNC_JS(void, life_web_wait_frame, (), { await lifePage.nextFrame(); });
EM_ASYNC_JS(int, life_web_wait_input, (double milliseconds), { return await lifePage.inputOrTimeout(milliseconds); });
EM_ASYNC_JS(void, life_web_halt, (), { await new Promise(() => {}); });
EM_JS(void, life_web_wake, (), { lifePage.wake(); });
EM_JS(int, life_web_pointer_coarse, (), { return lifePage.pointerCoarse() ? 1 : 0; });
EM_JS(void, life_web_count_keystroke, (int accepted, const std::uint8_t* codes, int count), {
    lifePage.countKeystroke(accepted, Array.from(HEAPU8.subarray(codes, codes + count)));
});
// The speed.
EM_JS(double, life_web_refresh_hz, (), { return lifePage.refreshHz(); });
EM_JS(int, life_web_speed_asked, (char* into, int size), {
    var asked = lifePage.speedAsked();
    if (asked === null) return -1;
    stringToUTF8(asked, into, size);
    return lengthBytesUTF8(asked);
});
EM_JS(void, life_web_count_generations, (double count), { lifePage.countGenerations(count); });
// clang-format on

namespace platform::web::page {
namespace {

namespace actions = picture::actions;
namespace messages = picture::messages;
namespace screen = picture::screen;
namespace view = picture::view;
using actions::Action;
using Clock = speed::Clock;

constexpr const char* kCanvas = "#screen";
// A ?speed= value this long is no speed; it is shown cut, as Quoted cuts it anyway.
constexpr int kLongestAsked = 256;

std::uint8_t rgba[4 * kScreenBytes];
bool open = false;
bool firstDrawnKept = false;
// The program blanks the screen as it enters the graphics mode and draws its title a
// moment later: the blank picture would only hold the words back, so none is shown until
// something is drawn, or this long after the opening at most.
constexpr double kLongestBlankHoldMs = 200;
bool shownSinceOpen = false;
double openedAtMs = 0;
page_logic::CssSize pageSize{0, 0};
view::Size pixelSize{0, 0};
Clock::time_point lastShown{};
std::vector<char> offered;  // a pattern's name, then its bytes, as the glue writes them

std::int64_t NowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

// --- The canvas.

// Measures the canvas; a new size needs a new picture even if the screen is the same.
void Measure() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    view::Size pixels = page_logic::DevicePixels({width, height}, emscripten_get_device_pixel_ratio());
    if (pixels.width != pixelSize.width || pixels.height != pixelSize.height) screen::RequestRepaint();
    pageSize = page_logic::CssSize{width, height};
    pixelSize = pixels;
}

view::Rect Picture() { return view::PictureRect(pixelSize); }

// The message standing, over the picture's corner.
void ShowMessageOnPicture() {
    const std::string_view standing = messages::Standing();
    if (standing.empty()) return;
    const int scale = messages::ScaleFor(pixelSize, standing.size());
    const messages::Bitmap message = messages::Render(standing, scale);
    const view::Rect where = messages::Placement(message, scale);
    const std::string text(standing);
    life_web_overlay(text.c_str(), message.pixels.data(), message.width, message.height, where.x, where.y);
}

// A message of the page's own, on the help line and the picture.
void Announce(std::string_view message) {
    const std::string text(message);
    life_web_message(text.c_str());
    messages::Show(message, NowMs());
}

void Download(const void* bytes, std::size_t size, const std::string& name, const char* type) {
    life_web_download(static_cast<const std::uint8_t*>(bytes), static_cast<int>(size), name.c_str(), type);
}

void SavePicture() {
    std::vector<std::uint8_t> png = png::ScreenPng(ScreenMemory(), machine::Dac(), png::kAsSeen);
    if (png.empty()) return;
    // The browser may keep several in one folder: a name is never given twice.
    std::string name = actions::NewName(actions::Stamp(std::time(nullptr)), ".png");
    Download(png.data(), png.size(), name, "image/png");
    Announce("picture saved as " + name);
}

// --- Patterns.

// A pattern's answer, or a save's: on the help line (marked taken or refused) and, for
// whoever cannot see that (fullscreen), on the picture.
void PatternSaid(bool taken, const std::string& text) {
    life_web_pattern_said(taken ? 1 : 0, text.c_str());
    messages::Show(text, NowMs());
}

void SavePattern() {
    const machine::Frame& frame = machine::CurrentFrame();
    if (frame.rle == nullptr) return;
    const std::string rle = frame.rle({});
    std::string name = actions::NewName(actions::Stamp(std::time(nullptr)), ".rle");
    Download(rle.data(), rle.size(), name, "application/octet-stream");
    PatternSaid(true, "pattern saved as " + name);
}

// --- The pointer and the magnifier.

view::Point PointAt(double cssX, double cssY) { return page_logic::CanvasPoint(cssX, cssY, pageSize, pixelSize); }

// The magnifier's steps around a point in CSS pixels from the canvas's corner; 0 goes
// back to 1x. The new level is said on the picture and the help line.
void Zoom(int steps, double cssX, double cssY) {
    Announce(view::Zoom(steps, PointAt(cssX, cssY), Picture()));
    life_web_wake();
}

void ZoomAtPointer(int steps) {
    page_logic::Position at = page_logic::PointerAt();
    Zoom(steps, at.x, at.y);
}

// The program has its first left-button press or keystroke: the help line's hint goes.
void EndHint() {
    if (messages::EndStartHint()) life_web_end_hint();
}

// --- Keys.

void Perform(Action action) {
    switch (action) {
        case Action::ToggleFullscreen: life_web_toggle_fullscreen(); break;
        case Action::SavePicture: SavePicture(); break;
        case Action::Faster: speed::Faster(); break;
        case Action::Slower: speed::Slower(); break;
        case Action::ZoomIn: ZoomAtPointer(1); break;
        case Action::ZoomOut: ZoomAtPointer(-1); break;
        case Action::ZoomWhole: ZoomAtPointer(0); break;
        case Action::SavePattern: SavePattern(); break;
        // Never the page's (page_logic::PageTakes): the browser's paste brings the text,
        // and nothing ends a page.
        case Action::PastePattern:
        case Action::EndProgram:
        case Action::None: break;
    }
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    page_logic::KeyOutcome outcome = page_logic::ForKey(page_logic::KeyPress{
        event->key, event->code, event->ctrlKey != 0, event->altKey != 0, event->shiftKey != 0, event->metaKey != 0});
    // A held key repeats in the browser; on the PC it would fill the buffer, in the
    // window and here it counts once.
    if (!event->repeat) {
        if (outcome.action != Action::None) {
            Perform(outcome.action);
        } else if (!outcome.codes.empty()) {
            life_web_count_keystroke(keyboard::PushKeystroke(outcome.codes), outcome.codes.data(),
                                     static_cast<int>(outcome.codes.size()));
            EndHint();
            life_web_wake();
        }
    }
    return outcome.suppressDefault ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    life_web_wake();
    return EM_FALSE;
}

// --- The run-speed machine's device: the page's events come by themselves while the
// program waits, and it must give the browser a turn about once a refresh.

double RefreshHz() { return life_web_refresh_hz(); }

Clock::duration FramePeriod() {
    double hz = RefreshHz();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / (hz > 0 ? hz : 60)));
}

// Said on the help line and the picture, and a run waiting for its next generation woken
// to take the new speed.
void SaySpeed(const std::string& words) {
    Announce(words);
    life_web_wake();
}

bool LeftButton() { return page_logic::LeftHeld(Now()); }

bool ShowChanged() {
    lastShown = Clock::now();
    return ShowIfChanged();
}

// Beyond one generation per refresh the pictures cannot keep up: at most one a refresh.
void ShowAtRefresh() {
    if (Clock::now() - lastShown < FramePeriod()) return;
    ShowChanged();
}

void WaitUntil(Clock::time_point due) {
    WaitForInput(std::chrono::duration<double, std::milli>(due - Clock::now()).count());
}

MouseReport ReadMouseInRun(bool) { return ReadMouse(); }

void CountGenerations(double generations) { life_web_count_generations(generations); }

void InstallSpeed() {
    speed::Device device{};
    device.refreshHz = RefreshHz;
    device.say = SaySpeed;
    device.turn = WaitForFrame;
    device.leftButton = LeftButton;
    device.showIfChanged = ShowChanged;
    device.showAtRefresh = ShowAtRefresh;
    device.waitUntil = WaitUntil;
    device.readMouse = ReadMouseInRun;
    device.counted = CountGenerations;
    speed::Install(device);
}

// `?speed=N` or `?speed=max` from the page's address; a value that is neither is refused
// on the help line and the picture, and the default kept.
void SpeedFromAddress() {
    char asked[kLongestAsked];
    int length = life_web_speed_asked(asked, sizeof asked);
    if (length < 0) return;
    // Cut short, or by a NUL, it is no speed; what came through is shown.
    std::string text(asked);
    if (length == static_cast<int>(text.size())) {
        if (std::optional<speed::Speed> chosen = speed::Parse(text)) {
            speed::Set(*chosen);
            return;
        }
    }
    SaySpeed("?speed= takes a whole number from 1 to " + std::to_string(speed::kTopSpeed) + ", or max, not " +
             text::Quoted(text));
}

}  // namespace

void Start() {
    life_web_pattern_limit(static_cast<double>(files::kPatternBytes));
    InstallSpeed();
    const std::string_view hint = life_web_pointer_coarse() ? messages::kTouchStartHint : messages::kStartHint;
    life_web_show_hint(std::string(hint).c_str());
    messages::StartHint(hint, NowMs());
    emscripten_set_keydown_callback(kCanvas, nullptr, EM_FALSE, OnKeyDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    SpeedFromAddress();
}

void Open() {
    open = true;
    shownSinceOpen = false;
    openedAtMs = Now();
    screen::RequestRepaint();
    ShowIfChanged();
}

void Close() {
    open = false;
    life_web_blank();
}

bool ShowIfChanged() {
    if (!open) return false;
    Measure();
    messages::Expire(NowMs());
    if (!screen::PictureDue(ScreenMemory(), machine::Dac())) return false;
    if (!shownSinceOpen && Now() - openedAtMs < kLongestBlankHoldMs && !screen::AnythingDrawn(ScreenMemory())) {
        return false;
    }
    shownSinceOpen = true;
    screen::Expand(ScreenMemory(), screen::Colours(machine::Dac(), screen::Order::Rgba), rgba, 4 * kScreenWidth);
    // The magnifier's part of the screen in the picture's rectangle.
    const view::Rect picture = Picture();
    const view::View shown = view::Current();
    const view::Size factors = view::PrescaleFactors(shown, picture);
    const view::Rect source = view::Source(shown);
    life_web_present(rgba, pixelSize.width, pixelSize.height, picture.x, picture.y, picture.width, picture.height,
                     factors.width, factors.height, source.x, source.y, source.width, source.height);
    ShowMessageOnPicture();
    if (!firstDrawnKept && screen::AnythingDrawn(ScreenMemory())) {
        firstDrawnKept = true;
        life_web_keep_first_drawn(rgba);
    }
    screen::MarkShown(ScreenMemory(), machine::Dac());
    return true;
}

void HideCursor() { life_web_hide_cursor(); }

void WaitForFrame() { life_web_wait_frame(); }

bool WaitForInput(double milliseconds) {
    if (std::optional<double> decision = page_logic::NextFingerDecision()) {
        milliseconds = std::clamp(*decision - Now(), 0.0, milliseconds);
    }
    return life_web_wait_input(milliseconds) != 0;
}

MouseReport ReadMouse() {
    page_logic::PointerReport report = page_logic::ReadPointer(Now());
    if (report.buttons & 1) EndHint();  // the program sees the left button down
    if (pageSize.width <= 0 || pageSize.height <= 0) return MouseReport{report.buttons, 0, 0};
    // Through the magnifier's view, which follows the pointer to the picture's edges.
    view::DriverPoint point = view::Pointer(PointAt(report.x, report.y), Picture());
    return MouseReport{report.buttons, static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
}

double Now() { return emscripten_get_now(); }

void End(int exitCode) {
    life_web_ended(exitCode);
    life_web_halt();
    __builtin_unreachable();
}

}  // namespace platform::web::page

// --- The glue's ways in.

// Pointer events (see page_logic.hpp for the fields).
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_pointer(int phase, int touch, int id, double x, double y, int button,
                                                      int buttons, double timeMs) {
    using namespace platform::web;
    page_logic::HandlePointer(page_logic::PointerEvent{static_cast<page_logic::Phase>(phase), touch != 0, id, x, y,
                                                       button, static_cast<unsigned>(buttons), timeMs});
    if (std::optional<page_logic::Pinch> pinch = page_logic::TakePinch()) page::Zoom(pinch->steps, pinch->x, pinch->y);
}

// The page's own ways to zoom: Ctrl+wheel at a point (CSS pixels), the bar's buttons
// around the view's centre.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_zoom_at(int steps, double x, double y) {
    platform::web::page::Zoom(steps, x, y);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_zoom_centre(int steps) {
    using namespace platform::web::page;
    Zoom(steps, pageSize.width / 2, pageSize.height / 2);
}

// The bar's buttons that do what keys do.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_save_picture() {
    platform::web::page::Perform(platform::picture::actions::Action::SavePicture);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_save_pattern() {
    platform::web::page::Perform(platform::picture::actions::Action::SavePattern);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_speed(int faster) {
    using platform::picture::actions::Action;
    platform::web::page::Perform(faster ? Action::Faster : Action::Slower);
}

// Patterns: room for a name and a pattern's bytes, then the offer of them; the
// program's answer is said, and the program, which may be waiting for input, is woken to
// place it.
extern "C" EMSCRIPTEN_KEEPALIVE char* life_web_pattern_buffer(int size) {
    using namespace platform::web::page;
    offered.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return offered.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void life_web_offer_pattern(int nameLength, int size) {
    using namespace platform::web::page;
    if (nameLength < 0 || size < 0 || static_cast<std::size_t>(nameLength) + size > offered.size()) return;
    const std::string_view all(offered.data(), offered.size());
    platform::PatternAnswer answer =
        platform::OfferPattern(all.substr(0, static_cast<std::size_t>(nameLength)),
                               all.substr(static_cast<std::size_t>(nameLength), static_cast<std::size_t>(size)));
    PatternSaid(answer.Taken, answer.Text);
    if (answer.Taken) life_web_wake();
}

// What the glue could not even hand over (a file it cannot read, a shipped pattern it cannot
// fetch), its words in the buffer, said as the program's refusals are.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_pattern_fault(int size) {
    using namespace platform::web::page;
    if (size < 0 || static_cast<std::size_t>(size) > offered.size()) return;
    PatternSaid(false, std::string(offered.data(), static_cast<std::size_t>(size)));
}
