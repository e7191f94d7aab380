// Keys come through emscripten's HTML5 callbacks; pointer events, which those do not
// cover, come from the page's glue through life_web_pointer. Either may arrive while the
// program sleeps in a wait: they only record, and the glue resumes the program after the
// event's handlers have returned.
#include "platform/web/page_events.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/change_detect.hpp"
#include "platform/keyboard.hpp"
#include "platform/magnifier.hpp"
#include "platform/message_overlay.hpp"
#include "platform/picture_layout.hpp"
#include "platform/start_hint.hpp"
#include "platform/web/canvas.hpp"
#include "platform/web/key_events.hpp"
#include "platform/web/pointer_input.hpp"
#include "platform/web/run_speed.hpp"

// clang-format off
EM_ASYNC_JS(void, life_web_wait_frame, (), { await lifePage.nextFrame(); });
EM_ASYNC_JS(int, life_web_wait_input, (double milliseconds), { return await lifePage.inputOrTimeout(milliseconds); });
EM_ASYNC_JS(void, life_web_halt, (), { await new Promise(() => {}); });
EM_JS(void, life_web_wake, (), { lifePage.wake(); });
EM_JS(void, life_web_show_hint, (const char* text), { lifePage.showHint(UTF8ToString(text)); });
EM_JS(void, life_web_end_hint, (), { lifePage.endHint(); });
EM_JS(int, life_web_pointer_coarse, (), { return lifePage.pointerCoarse() ? 1 : 0; });
EM_JS(void, life_web_count_keystroke, (int accepted, const std::uint8_t* codes, int count), {
    lifePage.countKeystroke(accepted, Array.from(HEAPU8.subarray(codes, codes + count)));
});
// clang-format on

namespace platform::web::events {
namespace {

// The help line says how to go on from the title until the program gets its first
// left-button press or keystroke.
bool hintStands = false;
std::string_view hintShown;  // the hint's words for this device, which leave the picture with it
magnifier::Point lastPoint{0, 0};  // the pointer at the last report, for following it

void EndHint() {
    if (!hintStands) return;
    hintStands = false;
    life_web_end_hint();
    if (overlay::Withdraw(hintShown)) change::RequestRepaint();
}

// A point in CSS pixels from the canvas's corner as the canvas's own device pixels, the
// window's output point with the window and its output the same size.
magnifier::Point CanvasPoint(double cssX, double cssY) {
    canvas::PageSize page = canvas::SizeOnPage();
    Size pixels = canvas::PixelSize();
    if (page.width <= 0 || page.height <= 0) return magnifier::Point{0, 0};
    int x = static_cast<int>(std::floor(cssX * pixels.width / page.width));
    int y = static_cast<int>(std::floor(cssY * pixels.height / page.height));
    return magnifier::OutputPoint(x, y, pixels, pixels);
}

void ZoomAtPointer(int steps) {
    pointer::Position at = pointer::Where();
    Zoom(steps, at.x, at.y);
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    KeyAction action = ActionForKey(KeyPress{event->key, event->code, event->ctrlKey != 0, event->altKey != 0,
                                             event->shiftKey != 0, event->metaKey != 0});
    // A held key repeats in the browser; on the PC it would fill the buffer, in the
    // window and here it counts once.
    if (!event->repeat) {
        switch (action.effect) {
            case KeyEffect::Codes:
                life_web_count_keystroke(keyboard::PushKeystroke(action.codes), action.codes.data(),
                                         static_cast<int>(action.codes.size()));
                break;
            case KeyEffect::SavePicture: canvas::SavePicture(); break;
            case KeyEffect::ToggleFullscreen: canvas::ToggleFullscreen(); break;
            case KeyEffect::Faster: run_speed::Faster(); break;
            case KeyEffect::Slower: run_speed::Slower(); break;
            case KeyEffect::ZoomIn: ZoomAtPointer(1); break;
            case KeyEffect::ZoomOut: ZoomAtPointer(-1); break;
            case KeyEffect::ZoomWhole: ZoomAtPointer(0); break;
            case KeyEffect::None: break;
        }
        if (action.effect == KeyEffect::Codes) {
            EndHint();
            life_web_wake();
        }
    }
    return action.suppressDefault ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    life_web_wake();
    return EM_FALSE;
}

}  // namespace

void Zoom(int steps, double cssX, double cssY) {
    magnifier::View view = magnifier::ZoomCurrent(steps, CanvasPoint(cssX, cssY), PictureRect(canvas::PixelSize()));
    change::RequestRepaint();
    canvas::Announce(magnifier::Label(view));
    life_web_wake();
}

void Start() {
    hintStands = true;
    hintShown = life_web_pointer_coarse() ? kTouchStartHint : kStartHint;
    life_web_show_hint(std::string(hintShown).c_str());
    canvas::ShowMessage(hintShown);
    emscripten_set_keydown_callback("#screen", nullptr, EM_FALSE, OnKeyDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
}

void WaitForFrame() { life_web_wait_frame(); }

bool WaitForInput(double milliseconds) {
    if (std::optional<double> decision = pointer::NextDecision()) {
        milliseconds = std::clamp(*decision - Now(), 0.0, milliseconds);
    }
    return life_web_wait_input(milliseconds) != 0;
}

void Halt() {
    life_web_halt();
    __builtin_unreachable();
}

MouseReport ReadMouse() {
    pointer::Report report = pointer::Read(Now());
    if (report.buttons & 1) EndHint();  // the program sees the left button down
    canvas::PageSize page = canvas::SizeOnPage();
    if (page.width <= 0 || page.height <= 0) return MouseReport{report.buttons, 0, 0};
    // Through the magnifier's view, which follows the pointer to the picture's edges.
    const Rect picture = PictureRect(canvas::PixelSize());
    const magnifier::Point at = CanvasPoint(report.x, report.y);
    if (magnifier::FollowCurrent(lastPoint, at, picture)) change::RequestRepaint();
    lastPoint = at;
    DriverPoint point = magnifier::ToDriver(magnifier::Current(), at, picture);
    return MouseReport{report.buttons, static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
}

double Now() { return emscripten_get_now(); }

}  // namespace platform::web::events

// The glue's way in for pointer events (see pointer_input.hpp for the fields).
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_pointer(int phase, int touch, int id, double x, double y, int button,
                                                      int buttons, double timeMs) {
    using namespace platform::web;
    pointer::Handle(pointer::Event{static_cast<pointer::Phase>(phase), touch != 0, id, x, y, button,
                                   static_cast<unsigned>(buttons), timeMs});
    if (std::optional<pointer::Pinch> pinch = pointer::TakePinch()) events::Zoom(pinch->steps, pinch->x, pinch->y);
}

// The page's own ways to zoom: Ctrl+wheel at a point (CSS pixels), the bar's buttons
// around the view's centre.
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_zoom_at(int steps, double x, double y) {
    platform::web::events::Zoom(steps, x, y);
}
extern "C" EMSCRIPTEN_KEEPALIVE void life_web_zoom_centre(int steps) {
    using namespace platform::web;
    canvas::PageSize page = canvas::SizeOnPage();
    events::Zoom(steps, page.width / 2, page.height / 2);
}

extern "C" EMSCRIPTEN_KEEPALIVE void life_web_save_picture() { platform::web::canvas::SavePicture(); }
