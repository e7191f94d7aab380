// The title is set only when it changes: each change is a round of window-manager work.
#include "platform/window/title_bar.hpp"

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/start_hint.hpp"
#include "platform/window/presentation.hpp"

namespace platform::window::title {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kMessageTime{4};

std::string shown;
bool messageStands = false;
bool hintStands = true;
Clock::time_point messageEnds{};

void Set(const std::string& text) {
    if (text == shown) return;
    shown = text;
    if (SDL_Window* window = presentation::Window()) SDL_SetWindowTitle(window, shown.c_str());
}

// What stands when no message does.
std::string Resting() { return hintStands ? std::string(kName) + " - " + std::string(kStartHint) : std::string(kName); }

}  // namespace

void ShowMessage(std::string_view message) {
    messageStands = true;
    messageEnds = Clock::now() + kMessageTime;
    Set(std::string(kName) + " - " + std::string(message));
}

void Tick() {
    if (!messageStands || Clock::now() < messageEnds) return;
    messageStands = false;
    Set(Resting());
}

void EndStartHint() {
    if (!hintStands) return;
    hintStands = false;
    if (!messageStands) Set(Resting());
}

void Apply() {
    if (shown.empty()) shown = Resting();
    if (SDL_Window* window = presentation::Window()) SDL_SetWindowTitle(window, shown.c_str());
}

}  // namespace platform::window::title
