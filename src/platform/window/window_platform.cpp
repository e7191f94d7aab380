// The PC in a window: platform.hpp implemented on SDL2, in the header's order. The
// window is the monitor (video); its events feed the mouse driver and the keyboard buffer
// (input); a changed screen is shown whenever the program polls, waits for a key or
// sleeps. A run at a chosen speed keeps to it through its polls and keyboard tests, by
// the shared run-speed machine over the window's own calls.
#include "platform/window/window_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/speed.hpp"
#include "platform/window/input.hpp"
#include "platform/window/session.hpp"
#include "platform/window/video.hpp"

namespace platform {
namespace {

namespace input = window::input;
namespace session = window::session;
namespace video = window::video;
using speed::Clock;

// How long a poll with nothing new to show waits for input: short enough that two
// polls at rest come quickly once the mouse stops. Every input ends the wait at once,
// so when nothing has happened for a while the waits grow, to leave the CPU idle; less
// so with the pointer outside the window, whose moves have to be asked for.
constexpr int kIdlePollWaitMs = 10;
constexpr int kLongestIdleWaitMs = 100;
constexpr int kLongestIdleWaitOutsideMs = 30;
constexpr int kKeyWaitSliceMs = 100;

int idleWaitMs = kIdlePollWaitMs;

// Keeps the window alive: handles pending events, shows the screen if it changed
// (paced to the display), and otherwise waits up to `waitMs` for the next event.
// Whether anything happened.
bool Tend(int waitMs) {
    bool events = input::Pump();
    if (video::ShowIfChanged()) {
        input::Pump();
        return true;
    }
    return input::WaitForEvent(waitMs) || events;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// --- The window's calls for the run-speed machine. The window pumps its own events, so
// it looks at them itself and never yields. The renderer's vsync would hold every
// generation back to the refresh, so it is used only at the default speed.

void SpeedApplied(speed::Speed chosen) { video::AllowVsync(chosen.kind == speed::Speed::Kind::Refresh); }

void SaySpeed(const std::string& words) { session::ShowMessage(words); }

void ShowAtRefresh() { video::ShowIfDue(); }

void WaitUntil(Clock::time_point due) {
    Clock::time_point now = Clock::now();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
    if (left >= 2) {
        input::WaitForEvent(static_cast<int>(left - 1));
    } else if (now < due) {
        std::this_thread::sleep_until(due);
    }
}

MouseReport ReadMouse(bool freshPosition) { return input::ReadMouse(freshPosition); }

bool InstallSpeedDevice() {
    speed::Device device{};
    device.refreshHz = video::RefreshHz;
    device.applied = SpeedApplied;
    device.say = SaySpeed;
    device.look = input::Pump;
    device.turn = nullptr;
    device.leftButton = input::LeftButtonDown;
    device.showIfChanged = video::ShowIfChanged;
    device.showAtRefresh = ShowAtRefresh;
    device.waitUntil = WaitUntil;
    device.readMouse = ReadMouse;
    device.counted = nullptr;
    // Beyond one generation per refresh, a run looks at the event queue at most this often.
    device.lookInterval = std::chrono::milliseconds(1);
    speed::Install(device);
    return true;
}

// Installed while the program loads, so that main's --speed, set before the window
// system starts, already reaches the window.
const bool speedDeviceInstalled = InstallSpeedDevice();

}  // namespace

// Video. The mode switch's effect on memory is shared; the window exists only while the
// graphics mode is on, as the picture did on the monitor.
void SetVideoMode(std::uint8_t mode) {
    machine::SwitchMode(mode);
    if (mode == kModeGraphics) {
        video::Open();
    } else {
        video::Close();
    }
}

// SetDacRegister, DisplayBlanked, ScreenMemory: shared (platform/machine.cpp).

// Mouse driver. A poll is also where a changed screen is shown: the program polls once
// per generation, so a picture per poll is one per generation.
std::uint16_t MouseReset() { return kMousePresent; }

void MouseHideCursor() { SDL_ShowCursor(SDL_DISABLE); }

MouseReport MouseRead() {
    // The first poll after a run is the menu's: the title bar shows the run's last count.
    if (session::CountPoll()) session::MenuBack();
    if (auto report = speed::RunPoll()) return *report;
    // While requests or a pattern wait, the menu takes one a poll, with no wait between.
    if (Tend(EntriesWaiting() ? 0 : idleWaitMs)) {
        idleWaitMs = kIdlePollWaitMs;
    } else {
        int longest = input::PointerInWindow() ? kLongestIdleWaitMs : kLongestIdleWaitOutsideMs;
        idleWaitMs = std::min(2 * idleWaitMs, longest);
    }
    return input::ReadMouse();
}

// Keyboard: events fill the buffer, so each look at it pumps them first (and a run at a
// chosen speed waits here for its next generation).
bool KeyWaiting() {
    session::CountKeyboardTest();
    speed::AtKeyboardTest();
    return !keyboard::Empty();
}

std::uint8_t ReadKeyCode() {
    input::Pump();
    while (keyboard::Empty()) Tend(kKeyWaitSliceMs);
    return keyboard::Pop();
}

// Timer: the window stays alive through the wait, tended in slices as a key wait is,
// since a signal does not cut short SDL's wait for an event: a SIGTERM during the title's
// 1.5 s would otherwise be left to the watchdog.
void WaitMilliseconds(unsigned milliseconds) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        Tend(static_cast<int>(std::min<long long>(left, kKeyWaitSliceMs)));
    }
}

// WriteConsoleLine, WriteErrorLine: shared (platform/machine.cpp).

// Memory.
std::uint8_t* AllocateBlock(std::size_t size) { return new (std::nothrow) std::uint8_t[size]; }

void FreeBlock(std::uint8_t* block) { delete[] block; }

// DisableInterrupts, EnableInterrupts: shared (platform/machine.cpp). Ctrl+C and
// SIGTERM are caught from load on (session.cpp); the event pump ends the program.

void EndProgram(int exitCode) {
    session::DecideEnd(exitCode);
    session::ReportStatistics();
    video::Close();
    SDL_Quit();
    // The display has answered: the rest is the program's own end, the watchdog's no more.
    session::WindowSystemShutDown();
    std::fflush(stdout);
    std::exit(exitCode);
}

// SetPatternReader, OfferPattern: shared (platform/machine.cpp).

namespace window {

std::optional<std::string> StartDisplay() {
    session::StartStatistics();
    // A click that gives the window focus is still a click on the menu.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The termination signals are caught already, since before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's class names the desktop entry (its StartupWMClass), so that docks
    // group the window with its launcher; SDL reads it from the environment, where the
    // user's own choice stands.
    setenv("SDL_VIDEO_X11_WMCLASS", LIFE_WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", LIFE_WINDOW_CLASS, 0);

    // Left to itself SDL falls back to an invisible off-screen display, where the
    // program would run unseen: only the window systems the environment names are tried,
    // each in turn, unless the user names a video driver.
    bool driverChosen = !Environment("SDL_VIDEODRIVER").empty();
    std::string x11 = Environment("DISPLAY");
    std::string wayland = Environment("WAYLAND_DISPLAY");
    std::vector<std::pair<const char*, std::string>> systems;  // the driver, and what it connects to
    if (driverChosen) {
        systems.emplace_back(nullptr, "");
    } else {
        if (x11.empty() && wayland.empty()) return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
        if (!x11.empty()) systems.emplace_back("x11", "the X display '" + x11 + "'");
        if (!wayland.empty()) systems.emplace_back("wayland", "the Wayland display '" + wayland + "'");
    }
    session::InstallErrorHandlers();
    std::string failures;
    for (const auto& [driver, display] : systems) {
        if (driver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (session::EndRequested()) EndProgram(0);  // asked to end while SDL started
        if (started) {
            failures.clear();
            break;
        }
        if (driver == nullptr) return std::string(SDL_GetError());
        failures += (failures.empty() ? "cannot connect to " : ", nor to ") + display + " (" + SDL_GetError() + ")";
    }
    if (!failures.empty()) return failures;
    if (SDL_GetNumVideoDisplays() < 1) {
        std::string reason = SDL_GetError();
        SDL_Quit();
        return reason.empty() ? std::string("no video display found") : reason;
    }
    // The window system's own events too: a key press's modifiers are read from them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::nullopt;
}

}  // namespace window
}  // namespace platform
