// SDL events into the PC's devices. Keys are read twice over: the key press for keys
// without a character, the text that follows it for those with one, so the user's
// layout, Shift and Caps Lock decide the character. A held key is one keystroke: the
// buffer would otherwise fill with repeats that each end a later run.
#include "platform/window/event_pump.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/change_detect.hpp"
#include "platform/keyboard.hpp"
#include "platform/magnifier.hpp"
#include "platform/window/display_errors.hpp"
#include "platform/window/key_codes.hpp"
#include "platform/window/pattern_io.hpp"
#include "platform/picture_layout.hpp"
#include "platform/window/presentation.hpp"
#include "platform/window/run_speed.hpp"
#include "platform/window/screenshot.hpp"
#include "platform/window/statistics.hpp"
#include "platform/window/termination.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::events {
namespace {

std::uint16_t latchedButtons = 0;
struct MousePoint {
    std::int16_t x;
    std::int16_t y;
};
MousePoint lastPoint{0, 0};
magnifier::Point lastOutputPoint{0, 0};  // where the last fresh position was, for following it
std::uint16_t lastButtons = 0;  // as last reported
// The last key press gave its own codes (Ctrl+letter, Alt+Enter...) or was a repeat:
// text it may also produce is not a keystroke of its own.
bool textIsNoKeystroke = false;
// The X server's modifier state for the key press whose SDL event comes next (SDL hands
// over each X event just before what it makes of it); 0 when there is none.
unsigned pressState = 0;

std::uint16_t DriverButtons(Uint32 sdlMask) {
    std::uint16_t buttons = 0;
    if (sdlMask & SDL_BUTTON_LMASK) buttons |= 1;
    if (sdlMask & SDL_BUTTON_RMASK) buttons |= 2;
    if (sdlMask & SDL_BUTTON_MMASK) buttons |= 4;
    return buttons;
}

bool IsPictureKey(const SDL_Keysym& sym) {
    // Desktops often keep PrintScreen for themselves; F12 is the one they leave alone.
    return sym.scancode == SDL_SCANCODE_PRINTSCREEN || sym.sym == SDLK_PRINTSCREEN || sym.sym == SDLK_F12;
}

// The pointer in output pixels, also outside the window: SDL keeps the last position
// inside it there, so outside it the desktop is asked.
magnifier::Point PointerOutputPoint() {
    SDL_Window* window = presentation::Window();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    if (window && SDL_GetMouseFocus() != window) {
        int windowX = 0;
        int windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
    return magnifier::OutputPoint(x, y, presentation::WindowSize(), presentation::OutputSize());
}

// The magnifier's steps around the pointer (0: back to 1x), said like other messages.
void Zoom(int steps) {
    if (!presentation::Window()) return;
    magnifier::View view =
        magnifier::ZoomCurrent(steps, PointerOutputPoint(), PictureRect(presentation::OutputSize()));
    change::RequestRepaint();
    title::ShowMessage(magnifier::Label(view));
}

// Alt with = or + (in), - (out), 0 (back to 1x), on the main keys or the keypad; 1 in,
// -1 out, 0 back, or nothing for another key.
std::optional<int> ZoomKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS: return 1;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return -1;
        case SDLK_0:
        case SDLK_KP_0: return 0;
        default: return std::nullopt;
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& sym = key.keysym;
    const std::uint16_t mod = PressModifiers(sym.mod, pressState);
    pressState = 0;
    textIsNoKeystroke = true;
    if (key.repeat) return;
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    if (alt && (sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER)) {
        presentation::ToggleFullscreen();
        return;
    }
    if (IsPictureKey(sym)) {
        SavePicture();
        return;
    }
    if (alt && !ctrl && (sym.sym == SDLK_UP || sym.sym == SDLK_DOWN)) {
        if (sym.sym == SDLK_UP) {
            run_speed::Faster();
        } else {
            run_speed::Slower();
        }
        return;
    }
    // The magnifier's keys, like the speed's, are the window's own.
    if (alt && !ctrl) {
        if (std::optional<int> zoom = ZoomKey(sym.sym)) {
            Zoom(*zoom);
            return;
        }
    }
    if (ctrl && !alt && !(mod & KMOD_MODE) && sym.sym == SDLK_c) EndProgram(0);
    // Patterns in and out, like the picture key, never reach the program.
    if (ctrl && !alt && !(mod & KMOD_MODE) && (sym.sym == SDLK_s || sym.sym == SDLK_v)) {
        if (sym.sym == SDLK_s) {
            patterns::SaveFrame();
        } else {
            patterns::PasteClipboard();
        }
        return;
    }
    std::vector<std::uint8_t> codes = CodesForKey(sym.sym, sym.scancode, mod);
    textIsNoKeystroke = !codes.empty();
    // A keystroke that finds the buffer full is lost, as on the PC.
    if (!codes.empty()) {
        if (keyboard::PushKeystroke(codes)) stats::CountKeystroke(codes);
        title::EndStartHint();
    }
}

void HandleText(const char* text) {
    if (textIsNoKeystroke) return;
    // Each character is a keystroke (an input method may commit several at once).
    for (std::uint8_t code : keyboard::CodesForText(text)) {
        if (keyboard::PushKeystroke(std::span<const std::uint8_t>(&code, 1))) stats::CountKeystroke({&code, 1});
        title::EndStartHint();
    }
}

void Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: EndProgram(0);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: EndProgram(0);
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                    // The window manager offers the keyboard; without taking it, keys
                    // go nowhere under window managers that ask.
                    SDL_SetWindowInputFocus(presentation::Window());
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: presentation::HandleWindowEvent(event); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: presentation::HandleWindowEvent(event); break;
        case SDL_SYSWMEVENT:
            if (event.syswm.msg->subsystem == SDL_SYSWM_X11 && event.syswm.msg->msg.x11.event.type == KeyPress) {
                pressState = event.syswm.msg->msg.x11.event.xkey.state;
            }
            break;
        case SDL_KEYDOWN: HandleKey(event.key); break;
        case SDL_TEXTINPUT: HandleText(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN: latchedButtons |= DriverButtons(SDL_BUTTON(event.button.button)); break;
        case SDL_MOUSEWHEEL:
            // Alt+wheel zooms: a notch a step, however many the wheel reports at once.
            if ((SDL_GetModState() & KMOD_ALT) && event.wheel.y != 0) {
                int up = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                Zoom(up > 0 ? 1 : -1);
            }
            break;
        case SDL_DROPFILE:
            patterns::OfferDropped(event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPTEXT:
            patterns::OfferText(event.drop.file, "the dropped text");
            SDL_free(event.drop.file);
            break;
        default: break;
    }
}

}  // namespace

bool Pump() {
    // The window destroyed by another client is closed as the close button closes it.
    if (termination::Requested() || display_errors::WindowGone()) EndProgram(0);
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
        any = true;
    }
    title::Tick();
    return any;
}

bool WaitForEvent(int milliseconds) {
    SDL_Event event;
    bool any = SDL_WaitEventTimeout(&event, milliseconds) != 0;
    if (any) Handle(event);
    return Pump() || any;
}

bool PointerInWindow() {
    SDL_Window* window = presentation::Window();
    return window && SDL_GetMouseFocus() == window;
}

bool LeftButtonDown() {
    return ((DriverButtons(SDL_GetMouseState(nullptr, nullptr)) | latchedButtons | lastButtons) & 1) != 0;
}

MouseReport ReadMouse(bool freshPosition) {
    SDL_Window* window = presentation::Window();
    std::uint16_t buttons = DriverButtons(SDL_GetMouseState(nullptr, nullptr)) | latchedButtons;
    latchedButtons = 0;
    lastButtons = buttons;
    if (buttons & 1) title::EndStartHint();  // the program sees the left button down
    if (!window) return MouseReport{0, 0, 0};
    if (!freshPosition) return MouseReport{buttons, lastPoint.x, lastPoint.y};
    const Rect picture = PictureRect(presentation::OutputSize());
    const magnifier::Point at = PointerOutputPoint();
    if (magnifier::FollowCurrent(lastOutputPoint, at, picture)) change::RequestRepaint();
    lastOutputPoint = at;
    DriverPoint point = magnifier::ToDriver(magnifier::Current(), at, picture);
    lastPoint = MousePoint{static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
    return MouseReport{buttons, lastPoint.x, lastPoint.y};
}

}  // namespace platform::window::events
