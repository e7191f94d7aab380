// The title is set only when it changes: each change is a round of window-manager work.
#include "platform/window/title_bar.hpp"

#include <SDL.h>

#include <chrono>
#include <string>

#include "platform/change_detect.hpp"
#include "platform/message_overlay.hpp"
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

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The same words on the picture, for a fullscreen window has no title bar to read.
void OnPicture(std::string_view message) {
    overlay::Show(message, NowMs());
    change::RequestRepaint();
}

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
    OnPicture(message);
}

void Tick() {
    if (overlay::Expire(NowMs())) change::RequestRepaint();
    if (!messageStands || Clock::now() < messageEnds) return;
    messageStands = false;
    Set(Resting());
}

void EndStartHint() {
    if (!hintStands) return;
    hintStands = false;
    if (overlay::Withdraw(kStartHint)) change::RequestRepaint();
    if (!messageStands) Set(Resting());
}

void Apply() {
    if (shown.empty()) {
        shown = Resting();
        if (hintStands) OnPicture(kStartHint);
    }
    if (SDL_Window* window = presentation::Window()) SDL_SetWindowTitle(window, shown.c_str());
}

}  // namespace platform::window::title
