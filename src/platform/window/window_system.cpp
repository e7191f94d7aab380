// Start and end of the backend, memory, and the timer. Ctrl+C and SIGTERM reach the
// program as SDL's quit event, which the event pump turns into the end of the program.
#include "platform/window/window_system.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/platform.hpp"
#include "platform/window/window_input.hpp"
#include "platform/window/window_stats.hpp"
#include "platform/window/window_video.hpp"

namespace platform {

namespace window {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::optional<std::string> StartDisplay() {
    stats::Start();
    // A click that gives the window focus is still a click on the menu.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    // Left to itself SDL falls back to an invisible off-screen display, where the
    // program would run unseen: only a real window system will do, unless the user
    // names a video driver.
    bool driverChosen = !Environment("SDL_VIDEODRIVER").empty();
    std::string x11 = Environment("DISPLAY");
    std::string wayland = Environment("WAYLAND_DISPLAY");
    if (!driverChosen) {
        if (x11.empty() && wayland.empty()) return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
        if (wayland.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (x11.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string reason = SDL_GetError();
        if (!driverChosen && wayland.empty()) return "cannot connect to the X display '" + x11 + "' (" + reason + ")";
        if (!driverChosen && x11.empty()) return "cannot connect to the Wayland display '" + wayland + "' (" + reason + ")";
        return reason;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        std::string reason = SDL_GetError();
        SDL_Quit();
        return reason.empty() ? std::string("no video display found") : reason;
    }
    return std::nullopt;
}

}  // namespace window

void WaitMilliseconds(unsigned milliseconds) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        window::input::Pump();
        window::display::ShowIfChanged();
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        window::input::WaitForEvent(static_cast<int>(left));
    }
}

std::uint8_t* AllocateBlock(std::size_t size) { return new (std::nothrow) std::uint8_t[size]; }

void FreeBlock(std::uint8_t* block) { delete[] block; }

void EndProgram(int exitCode) {
    window::stats::Report();
    window::display::Close();
    SDL_Quit();
    std::fflush(stdout);
    std::exit(exitCode);
}

}  // namespace platform
