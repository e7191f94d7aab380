// SDL events into the PC's devices. Keys are read twice over: the key press for keys
// without a character, the text that follows it for those with one, so the user's
// layout, Shift and Caps Lock decide the character. A held key is one keystroke: the
// buffer would otherwise fill with repeats that each end a later run. A key press is
// first offered to the shared key table; what it leaves is the program's.
#include "platform/window/input.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "platform/keyboard.hpp"
#include "platform/picture/view.hpp"
#include "platform/speed.hpp"
#include "platform/window/file_reads.hpp"
#include "platform/window/selections.hpp"
#include "platform/window/session.hpp"
#include "platform/window/user_files.hpp"
#include "platform/window/video.hpp"

// Xlib's None, from SDL_syswm.h, would stand for the key table's Action::None.
#undef None

namespace platform::window::input {
namespace {

// While an answer is awaited (from a clipboard's owner, a drop's source or a file), the
// longest the event loop waits without looking for it.
constexpr int kAwaitingSliceMs = 4;

namespace actions = picture::actions;
namespace view = picture::view;
using actions::Action;
using actions::Place;
using keyboard::PcKey;
using keyboard::ScanCode;

std::uint16_t latchedButtons = 0;
struct MousePoint {
    std::int16_t x;
    std::int16_t y;
};
MousePoint lastPoint{0, 0};
std::uint16_t lastButtons = 0;  // as last reported
// The last key press gave its own codes (Ctrl+letter, Alt+Enter...) or was a repeat:
// text it may also produce is not a keystroke of its own.
bool textIsNoKeystroke = false;
// The X server's modifier state for the key press whose SDL event comes next (SDL hands
// over each X event just before what it makes of it); 0 when there is none.
unsigned pressState = 0;
// The lines of the text SDL is dropping, joined.
std::optional<std::string> droppedText;

// --- Keys.

struct ScanKey {
    SDL_Keycode key;
    PcKey pc;
};

// Keys without a character.
constexpr ScanKey kScanKeys[] = {
    {SDLK_F1, PcKey::F1},         {SDLK_F2, PcKey::F2},           {SDLK_F3, PcKey::F3},
    {SDLK_F4, PcKey::F4},         {SDLK_F5, PcKey::F5},           {SDLK_F6, PcKey::F6},
    {SDLK_F7, PcKey::F7},         {SDLK_F8, PcKey::F8},           {SDLK_F9, PcKey::F9},
    {SDLK_F10, PcKey::F10},       {SDLK_F11, PcKey::F11},         {SDLK_F12, PcKey::F12},
    {SDLK_HOME, PcKey::Home},     {SDLK_UP, PcKey::Up},           {SDLK_PAGEUP, PcKey::PageUp},
    {SDLK_LEFT, PcKey::Left},     {SDLK_RIGHT, PcKey::Right},     {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},     {SDLK_PAGEDOWN, PcKey::PageDown}, {SDLK_INSERT, PcKey::Insert},
    {SDLK_DELETE, PcKey::Delete},
};

// The keypad without Num Lock is the cursor block.
constexpr ScanKey kKeypadKeys[] = {
    {SDLK_KP_7, PcKey::Home},   {SDLK_KP_8, PcKey::Up},    {SDLK_KP_9, PcKey::PageUp},
    {SDLK_KP_4, PcKey::Left},   {SDLK_KP_5, PcKey::Centre}, {SDLK_KP_6, PcKey::Right},
    {SDLK_KP_1, PcKey::End},    {SDLK_KP_2, PcKey::Down},  {SDLK_KP_3, PcKey::PageDown},
    {SDLK_KP_0, PcKey::Insert}, {SDLK_KP_PERIOD, PcKey::Delete},
};

std::optional<std::uint8_t> Find(const ScanKey* begin, const ScanKey* end, SDL_Keycode key) {
    for (const ScanKey* k = begin; k != end; ++k) {
        if (k->key == key) return ScanCode(k->pc);
    }
    return std::nullopt;
}

// Ctrl+letter by the layout's letter, or by the key's position where the layout has
// no Latin letters there.
std::optional<std::uint8_t> ControlCode(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>(key - SDLK_a + 1);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z && (key < 0x20 || key > 0x7E)) {
        return static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1);
    }
    return std::nullopt;
}

// The places the key table names, as SDL's scancodes or, for keys without a character,
// its key names.
struct PlaceOf {
    SDL_Scancode scancode;
    SDL_Keycode key;
    Place place;
};

constexpr PlaceOf kPlaces[] = {
    {SDL_SCANCODE_RETURN, SDLK_RETURN, Place::Enter},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Place::NumpadEnter},
    {SDL_SCANCODE_UP, SDLK_UP, Place::ArrowUp},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, Place::ArrowDown},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, Place::ArrowLeft},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Place::ArrowRight},
    {SDL_SCANCODE_EQUALS, SDLK_UNKNOWN, Place::Equal},
    {SDL_SCANCODE_MINUS, SDLK_UNKNOWN, Place::Minus},
    {SDL_SCANCODE_0, SDLK_UNKNOWN, Place::Digit0},
    {SDL_SCANCODE_5, SDLK_UNKNOWN, Place::Digit5},
    {SDL_SCANCODE_KP_0, SDLK_KP_0, Place::Numpad0},
    {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, Place::NumpadAdd},
    {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, Place::NumpadSubtract},
    {SDL_SCANCODE_F12, SDLK_F12, Place::F12},
    {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, Place::PrintScreen},
};

// What the layout types on the key, as SDL names it: the key names of keys without a
// character are scancodes in disguise, or control characters.
char32_t Character(SDL_Keycode key) {
    if ((key & SDLK_SCANCODE_MASK) != 0 || key < 0x20 || key == 0x7F) return 0;
    return static_cast<char32_t>(key);
}

// The magnifier's steps around the pointer (0: back to 1x), said like other messages.
void Zoom(int steps);

// A player's control goes to the program's line; its answer is said as messages are.
void Ask(Request request, std::uint64_t seed = 0) {
    const RequestAnswer answer = MakeRequest(request, seed);
    if (!answer.Text.empty()) session::ShowMessage(answer.Text);
}

// A random fill's seed from the clock: a new soup each time, and the seed said, so that
// it can be had again.
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The window's own actions, which the program never sees.
void Perform(Action action) {
    switch (action) {
        case Action::None: break;
        case Action::ToggleFullscreen: video::ToggleFullscreen(); break;
        case Action::SavePicture: user_files::SavePicture(); break;
        case Action::Faster: speed::Faster(); break;
        case Action::Slower: speed::Slower(); break;
        case Action::ZoomIn: Zoom(1); break;
        case Action::ZoomOut: Zoom(-1); break;
        case Action::ZoomWhole: Zoom(0); break;
        case Action::SavePattern: user_files::SavePattern(); break;
        case Action::PastePattern: user_files::PasteClipboard(); break;
        case Action::EndProgram: EndProgram(0);
        case Action::Step: Ask(Request::Step); break;
        case Action::Reset: Ask(Request::Reset); break;
        case Action::RandomFill: Ask(Request::Random, ClockSeed()); break;
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& sym = key.keysym;
    const std::uint16_t mod = PressModifiers(sym.mod, pressState);
    pressState = 0;
    textIsNoKeystroke = true;
    if (key.repeat) return;
    Action action = actions::ActionFor(LogicalKeyFor(sym.sym, sym.scancode, mod));
    if (action != Action::None) {
        Perform(action);
        return;
    }
    std::vector<std::uint8_t> codes = CodesForKey(sym.sym, sym.scancode, mod);
    textIsNoKeystroke = !codes.empty();
    // A keystroke that finds the buffer full is lost, as on the PC.
    if (!codes.empty()) {
        if (keyboard::PushKeystroke(codes)) session::CountKeystroke(codes);
        session::EndStartHint();
    }
}

void HandleText(const char* text) {
    if (textIsNoKeystroke) return;
    // Each character is a keystroke (an input method may commit several at once).
    for (std::uint8_t code : keyboard::CodesForText(text)) {
        if (keyboard::PushKeystroke(std::span<const std::uint8_t>(&code, 1))) session::CountKeystroke({&code, 1});
        session::EndStartHint();
    }
}

// --- The mouse.

std::uint16_t DriverButtons(Uint32 sdlMask) {
    std::uint16_t buttons = 0;
    if (sdlMask & SDL_BUTTON_LMASK) buttons |= 1;
    if (sdlMask & SDL_BUTTON_RMASK) buttons |= 2;
    if (sdlMask & SDL_BUTTON_MMASK) buttons |= 4;
    return buttons;
}

// The pointer in output pixels, also outside the window: SDL keeps the last position
// inside it there, so outside it the desktop is asked.
view::Point PointerOutputPoint() {
    SDL_Window* window = video::Window();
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
    return view::OutputPoint(x, y, video::WindowSize(), video::OutputSize());
}

void Zoom(int steps) {
    if (!video::Window()) return;
    session::ShowMessage(view::Zoom(steps, PointerOutputPoint(), view::PictureRect(video::OutputSize())));
}

// --- Events.

void Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: EndProgram(0);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: EndProgram(0);
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                    // The window manager offers the keyboard; without taking it, keys
                    // go nowhere under window managers that ask.
                    SDL_SetWindowInputFocus(video::Window());
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: video::HandleWindowEvent(event); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: video::HandleWindowEvent(event); break;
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
                Perform(up > 0 ? Action::ZoomIn : Action::ZoomOut);
            }
            break;
        // Drops SDL takes itself (under another window system than X, or from an X source
        // that does not go by the window's proxy): its text comes a line at a time, and is
        // offered once, whole, as one drop's.
        case SDL_DROPBEGIN: droppedText.reset(); break;
        case SDL_DROPFILE:
            user_files::OfferDropped(event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPTEXT:
            droppedText = droppedText ? *droppedText + "\n" + event.drop.file : std::string(event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPCOMPLETE:
            if (droppedText) user_files::OfferText(*droppedText, "the dropped text");
            droppedText.reset();
            break;
        default: break;
    }
}

}  // namespace

bool Pump() {
    // The window destroyed by another client is closed as the close button closes it.
    if (session::EndRequested() || session::WindowGone()) EndProgram(0);
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
        any = true;
    }
    // The answers SDL does not see: the selections' connection, and files being read.
    selections::Pump();
    file_reads::Pump();
    session::TickTitle();
    return any;
}

bool WaitForEvent(int milliseconds) {
    SDL_Event event;
    bool any = false;
    // SDL's wait sees none of the selections' answers nor a file's bytes: while one is
    // awaited, the wait is cut into slices with a look at them between.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        bool waiting = selections::Busy() || file_reads::Busy();
        long long left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        left = std::max(left, 0LL);
        int slice = static_cast<int>(waiting ? std::min<long long>(left, kAwaitingSliceMs) : left);
        any = SDL_WaitEventTimeout(&event, slice) != 0;
        if (any || !waiting || left <= slice) break;
        selections::Pump();
        file_reads::Pump();
    }
    if (any) Handle(event);
    return Pump() || any;
}

bool PointerInWindow() {
    SDL_Window* window = video::Window();
    return window && SDL_GetMouseFocus() == window;
}

bool LeftButtonDown() {
    return ((DriverButtons(SDL_GetMouseState(nullptr, nullptr)) | latchedButtons | lastButtons) & 1) != 0;
}

MouseReport ReadMouse(bool freshPosition) {
    SDL_Window* window = video::Window();
    std::uint16_t buttons = DriverButtons(SDL_GetMouseState(nullptr, nullptr)) | latchedButtons;
    latchedButtons = 0;
    lastButtons = buttons;
    if (buttons & 1) session::EndStartHint();  // the program sees the left button down
    if (!window) return MouseReport{0, 0, 0};
    if (!freshPosition) return MouseReport{buttons, lastPoint.x, lastPoint.y};
    view::DriverPoint point = view::Pointer(PointerOutputPoint(), view::PictureRect(video::OutputSize()));
    lastPoint = MousePoint{static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
    return MouseReport{buttons, lastPoint.x, lastPoint.y};
}

// --- Pure translations.

std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    // AltGr types characters; with Ctrl it is not a Ctrl combination.
    bool altGr = (modifiers & (KMOD_MODE | KMOD_RALT)) != 0;

    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {13};
        case SDLK_ESCAPE: return {27};
        case SDLK_BACKSPACE: return {8};
        case SDLK_TAB: return shift ? std::vector<std::uint8_t>{0, ScanCode(PcKey::ShiftTab)} : std::vector<std::uint8_t>{9};
        default: break;
    }
    if (auto scan = Find(std::begin(kScanKeys), std::end(kScanKeys), key)) return {0, *scan};
    if ((modifiers & KMOD_NUM) == 0) {
        if (auto scan = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), key)) return {0, *scan};
    }
    if (ctrl && !altGr) {
        if (auto code = ControlCode(key, scancode)) return {*code};
    }
    return {};
}

std::uint16_t PressModifiers(std::uint16_t sdlModifiers, unsigned xState) {
    // The core protocol's masks: Shift, Control and Mod1, which is Alt under every layout.
    constexpr unsigned kShift = 1u << 0, kControl = 1u << 2, kAlt = 1u << 3;
    std::uint16_t modifiers = sdlModifiers;
    if ((xState & kShift) && !(modifiers & KMOD_SHIFT)) modifiers |= KMOD_LSHIFT;
    if ((xState & kControl) && !(modifiers & KMOD_CTRL)) modifiers |= KMOD_LCTRL;
    if ((xState & kAlt) && !(modifiers & KMOD_ALT)) modifiers |= KMOD_LALT;
    return modifiers;
}

actions::LogicalKey LogicalKeyFor(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
    actions::LogicalKey logical;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        logical.place = static_cast<Place>(static_cast<int>(Place::KeyA) + (scancode - SDL_SCANCODE_A));
    }
    for (const PlaceOf& known : kPlaces) {
        if (known.scancode == scancode) logical.place = known.place;
    }
    // A key without a character that SDL finds at no place of these (a scancode it could
    // not tell, a remapped key): its name says the place.
    for (const PlaceOf& known : kPlaces) {
        if (logical.place == Place::Other && known.key != SDLK_UNKNOWN && known.key == key) logical.place = known.place;
    }
    logical.character = Character(key);
    logical.ctrl = (modifiers & KMOD_CTRL) != 0;
    logical.alt = (modifiers & KMOD_ALT) != 0;
    logical.shift = (modifiers & KMOD_SHIFT) != 0;
    logical.altGr = (modifiers & KMOD_MODE) != 0;
    logical.meta = (modifiers & KMOD_GUI) != 0;
    return logical;
}

}  // namespace platform::window::input
