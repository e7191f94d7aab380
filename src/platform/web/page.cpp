// The glue (page.js) draws the picture; this side decides when, and where in the canvas,
// with the window's layout: the 320 x 200 picture (or the magnifier's part of it)
// enlarged by whole factors with sharp edges, then scaled smoothly into the 4:3
// rectangle. Keys come through emscripten's HTML5 callbacks; pointer events, which those
// do not cover, come from the glue through life_web_pointer. Either may arrive while the
// program sleeps in a wait: they only record, and the glue resumes the program after the
// event's handlers have returned. A turn for the browser is an Asyncify unwind and rewind
// of the program's stack, dear next to a generation of a small field, so a run beyond
// one generation per refresh yields only about once a refresh (the shared speed machine
// decides when; this file gives it the page's calls). The frame's count goes to the help
// line at most every 100 ms, and only when it changed.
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
#include "platform/web/words_logic.hpp"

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
EM_JS(int, life_web_french, (), { return lifePage.french() ? 1 : 0; });
// The frame's count: the generation in decimal (a 64-bit count is more than a double holds).
EM_JS(void, life_web_count, (const char* generation, double population, const char* name), {
    lifePage.count(UTF8ToString(generation), population, UTF8ToString(name));
});
// Input and the waits.
EM_ASYNC_JS(void, life_web_wait_frame, (), { await lifePage.nextFrame(); });
EM_ASYNC_JS(int, life_web_wait_input, (double milliseconds), { return await lifePage.inputOrTimeout(milliseconds); });
EM_ASYNC_JS(void, life_web_halt, (), { await new Promise(() => {}); });
EM_JS(void, life_web_wake, (), { lifePage.wake(); });
// A random fill's seed from the browser's random source, 32 bits at a time.
EM_JS(double, life_web_random_word, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });
EM_JS(int, life_web_pointer_coarse, (), { return lifePage.pointerCoarse() ? 1 : 0; });
EM_JS(void, life_web_count_keystroke, (int accepted, const std::uint8_t* codes, int count), {
    lifePage.countKeystroke(accepted, Array.from(HEAPU8.subarray(codes, codes + count)));
});
// The speed.
EM_JS(double, life_web_refresh_hz, (), { return lifePage.refreshHz(); });
EM_JS(int, life_web_speed_asked, (char* into, int size, int* whole), {
    var asked = lifePage.speedAsked();
    if (asked === null) return -1;
    HEAP32[whole >> 2] = lengthBytesUTF8(asked);
    return stringToUTF8(asked, into, size);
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
using words_logic::Language;

constexpr const char* kCanvas = "#screen";
// A ?speed= value this long is no speed; it is shown cut, as Quoted cuts it anyway.
constexpr int kLongestAsked = 256;
// The help line's count changes at most this often.
constexpr double kCountPeriodMs = 100;

std::uint8_t rgba[4 * kScreenBytes];
bool open = false;
bool firstDrawnKept = false;
// The program has ended: what the page still sends (keys, a zoom, a late pattern) has no
// program to go to.
bool ended = false;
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
Language language = Language::English;  // the page's, for its own messages

// The count as the help line shows it, when it was last looked at, and whether a look
// was put off for coming too soon after that one.
struct ShownCount {
    bool shown = false;
    machine::FrameCount count;
    std::string name;
};
ShownCount shownCount;
double countLookedAt = 0;
bool countPutOff = false;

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
    const messages::Bitmap message = messages::RenderFor(standing, pixelSize);
    const view::Rect where = messages::Placement(message);
    const std::string text(standing);
    life_web_overlay(text.c_str(), message.pixels.data(), message.width, message.height, where.x, where.y);
}

// A message of the page's own, on the help line and the picture, in the page's language;
// the program, which may be waiting for input, is woken to show it on the next picture.
void Announce(std::string_view message) {
    const std::string text = words_logic::InLanguage(message, language);
    life_web_message(text.c_str());
    messages::Show(text, NowMs());
    life_web_wake();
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
// whoever cannot see that (fullscreen), on the picture; woken as Announce wakes it, a
// refusal as soon as an accepted pattern.
void PatternSaid(bool taken, const std::string& text) {
    life_web_pattern_said(taken ? 1 : 0, text.c_str());
    messages::Show(text, NowMs());
    life_web_wake();
}

void SavePattern() {
    const machine::Frame& frame = machine::CurrentFrame();
    if (frame.rle == nullptr) return;
    const std::string rle = frame.rle({});
    std::string name = actions::NewName(actions::Stamp(std::time(nullptr)), ".rle");
    Download(rle.data(), rle.size(), name, "application/octet-stream");
    PatternSaid(true, words_logic::InLanguage("pattern saved as " + name, language));
}

// --- The frame's count on the help line.

// Looks at the count when the last look is 100 ms old, and hands it to the help line
// if it changed; a look put off is taken by the next wait's end (WaitForInput).
void CountIfDue() {
    const machine::Frame& frame = machine::CurrentFrame();
    if (frame.count == nullptr) return;
    const double now = Now();
    if (shownCount.shown && now - countLookedAt < kCountPeriodMs) {
        countPutOff = true;
        return;
    }
    countLookedAt = now;
    countPutOff = false;
    const machine::FrameCount count = frame.count();
    std::string name = frame.name ? frame.name() : std::string();
    if (shownCount.shown && count == shownCount.count && name == shownCount.name) return;
    life_web_count(std::to_string(count.generation).c_str(), count.population, name.c_str());
    shownCount = ShownCount{true, count, std::move(name)};
}

// --- The pointer and the magnifier.

view::Point PointAt(double cssX, double cssY) { return page_logic::CanvasPoint(cssX, cssY, pageSize, pixelSize); }

// The magnifier's steps around a point in CSS pixels from the canvas's corner; 0 goes
// back to 1x. The new level is said on the picture and the help line.
void Zoom(int steps, double cssX, double cssY) {
    if (ended) return;
    Announce(view::Zoom(steps, PointAt(cssX, cssY), Picture()));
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

// A player's control goes to the program's line; its answer is said as the page's own
// messages are, and the program, which may be waiting for input, is woken to take it.
void Ask(Request request, std::uint64_t seed = 0) {
    const RequestAnswer answer = MakeRequest(request, seed);
    if (!answer.Text.empty()) Announce(answer.Text);
    if (answer.Taken) life_web_wake();
}

std::uint64_t RandomSeed() {
    return static_cast<std::uint64_t>(life_web_random_word()) << 32 | static_cast<std::uint64_t>(life_web_random_word());
}

void Perform(Action action) {
    if (ended) return;
    switch (action) {
        case Action::ToggleFullscreen: life_web_toggle_fullscreen(); break;
        case Action::SavePicture: SavePicture(); break;
        case Action::Faster: speed::Faster(); break;
        case Action::Slower: speed::Slower(); break;
        case Action::ZoomIn: ZoomAtPointer(1); break;
        case Action::ZoomOut: ZoomAtPointer(-1); break;
        case Action::ZoomWhole: ZoomAtPointer(0); break;
        case Action::SavePattern: SavePattern(); break;
        case Action::Step: Ask(Request::Step); break;
        case Action::Reset: Ask(Request::Reset); break;
        case Action::RandomFill: Ask(Request::Random, RandomSeed()); break;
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
    if (!event->repeat && !ended) {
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
// (by Announce) to take the new speed.
void SaySpeed(const std::string& words) { Announce(words); }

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
    int whole = 0;
    const int length = life_web_speed_asked(asked, sizeof asked, &whole);
    if (length < 0) return;
    // Every byte that came, a NUL too (shown escaped); cut short, it is no speed.
    const std::string text(asked, static_cast<std::size_t>(length));
    if (length == whole) {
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
    language = life_web_french() ? Language::French : Language::English;
    life_web_pattern_limit(static_cast<double>(files::kPatternBytes));
    InstallSpeed();
    const std::string hint = words_logic::InLanguage(
        life_web_pointer_coarse() ? messages::kTouchStartHint : messages::kStartHint, language);
    life_web_show_hint(hint.c_str());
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
    CountIfDue();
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
    if (countPutOff) milliseconds = std::clamp(countLookedAt + kCountPeriodMs - Now(), 0.0, milliseconds);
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
    ended = true;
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
    if (page::ended) return;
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
// The player's controls, as Alt+Right, Ctrl+R and Ctrl+5 make them.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_step() {
    platform::web::page::Perform(platform::picture::actions::Action::Step);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_reset() {
    platform::web::page::Perform(platform::picture::actions::Action::Reset);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_random() {
    platform::web::page::Perform(platform::picture::actions::Action::RandomFill);
}

// Patterns: room for a name and a pattern's bytes, then the offer of them; the
// program's answer is said, and the program, which may be waiting for input, is woken to
// place it or show the refusal. Once the program has ended the glue offers nothing (it
// says so itself), and nothing offered would be taken.
extern "C" EMSCRIPTEN_KEEPALIVE char* life_web_pattern_buffer(int size) {
    using namespace platform::web::page;
    offered.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return offered.data();
}

// `text` is non-zero for text (a paste, a drop), named by where it came from.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_offer_pattern(int nameLength, int size, int text) {
    using namespace platform::web::page;
    if (ended || nameLength < 0 || size < 0 || static_cast<std::size_t>(nameLength) + size > offered.size()) return;
    const std::string_view all(offered.data(), offered.size());
    platform::PatternAnswer answer =
        platform::OfferPattern(all.substr(0, static_cast<std::size_t>(nameLength)),
                               all.substr(static_cast<std::size_t>(nameLength), static_cast<std::size_t>(size)),
                               text != 0 ? platform::Offered::Text : platform::Offered::File);
    PatternSaid(answer.Taken, answer.Text);
}

// What the glue could not even hand over (a file it cannot read, a shipped pattern it cannot
// fetch), its words in the buffer, said as the program's refusals are.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_pattern_fault(int size) {
    using namespace platform::web::page;
    if (ended || size < 0 || static_cast<std::size_t>(size) > offered.size()) return;
    PatternSaid(false, std::string(offered.data(), static_cast<std::size_t>(size)));
}
