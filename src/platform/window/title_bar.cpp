// The title is set only when it changes: each change is a round of window-manager work.
#include "platform/window/title_bar.hpp"

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/window/presentation.hpp"

namespace platform::window::title {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kMessageTime{4};

std::string shown;
bool messageStands = false;
Clock::time_point messageEnds{};

void Set(const std::string& text) {
    shown = text;
    if (SDL_Window* window = presentation::Window()) SDL_SetWindowTitle(window, shown.c_str());
}

}  // namespace

void ShowMessage(std::string_view message) {
    messageStands = true;
    messageEnds = Clock::now() + kMessageTime;
    Set(std::string(kName) + " - " + std::string(message));
}

void Tick() {
    if (!messageStands || Clock::now() < messageEnds) return;
    messageStands = false;
    Set(std::string(kName));
}

void Apply() {
    if (shown.empty()) shown = kName;
    if (SDL_Window* window = presentation::Window()) SDL_SetWindowTitle(window, shown.c_str());
}

}  // namespace platform::window::title
