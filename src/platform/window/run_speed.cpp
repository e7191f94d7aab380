// Changing the speed also changes how pictures are paced: the renderer's vsync would hold
// every generation back to the refresh, so it is used only at the default speed.
#include "platform/window/run_speed.hpp"

#include <chrono>
#include <thread>

#include "platform/keyboard.hpp"
#include "platform/window/event_pump.hpp"
#include "platform/window/presentation.hpp"
#include "platform/run_pacer.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::run_speed {
namespace {

using Clock = std::chrono::steady_clock;

// Beyond one generation per refresh, a run looks at the event queue at most this often.
constexpr Clock::duration kPumpInterval = std::chrono::milliseconds(1);

Speed speed{};
Clock::time_point lastPump{};
// The program tested the keyboard since its last poll: it is running generations.
bool keyboardTested = false;
// The left button was down at the last keyboard test: the run is ending, no wait.
bool buttonAtKeyboardTest = false;

void Apply(Speed chosen) {
    speed = chosen;
    if (speed.kind == Speed::Kind::PerSecond) run_pacing::Start(speed.perSecond);
    presentation::AllowVsync(speed.kind == Speed::Kind::Refresh);
}

// At most once per kPumpInterval; whether it looked.
bool PumpNowAndThen(Clock::time_point now) {
    if (now - lastPump < kPumpInterval) return false;
    lastPump = now;
    events::Pump();
    return true;
}

// Holds the run back until its next generation is due, keeping the window alive; any
// key, or the left button, ends the wait so that the program sees them at once. The
// label drawn since the poll is shown first, not a whole wait later.
void WaitForNextGeneration() {
    Clock::time_point due = run_pacing::NextGeneration(Clock::now());
    bool mayWait = PresentsMayWait();
    for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
        if (!keyboard::Empty() || events::LeftButtonDown()) return;
        if (mayWait) {
            presentation::ShowIfChanged();
        } else {
            presentation::ShowIfDue();
        }
        now = Clock::now();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (left >= 2) {
            events::WaitForEvent(static_cast<int>(left - 1));
        } else if (now < due) {
            std::this_thread::sleep_until(due);
        }
    }
}

}  // namespace

void Set(Speed chosen) { Apply(chosen); }

Speed Current() { return speed; }

void Faster() {
    Apply(Doubled(speed, presentation::RefreshHz()));
    title::ShowMessage(DescribeSpeed(speed, presentation::RefreshHz()));
}

void Slower() {
    Apply(Halved(speed, presentation::RefreshHz(), run_pacing::MeasuredRate()));
    title::ShowMessage(DescribeSpeed(speed, presentation::RefreshHz()));
}

bool PresentsMayWait() {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return true;
        case Speed::Kind::PerSecond: return speed.perSecond <= presentation::RefreshHz();
        case Speed::Kind::Max: return false;
    }
    return true;
}

void AtKeyboardTest() {
    Clock::time_point now = Clock::now();
    keyboardTested = true;
    run_pacing::CountGeneration(now);
    if (PresentsMayWait()) {
        events::Pump();
    } else {
        PumpNowAndThen(now);
    }
    bool ending = buttonAtKeyboardTest;
    buttonAtKeyboardTest = events::LeftButtonDown();
    if (speed.kind == Speed::Kind::PerSecond && keyboard::Empty() && !buttonAtKeyboardTest && !ending) {
        WaitForNextGeneration();
    }
}

std::optional<MouseReport> RunPoll() {
    bool running = keyboardTested;
    keyboardTested = false;
    if (!running || speed.kind == Speed::Kind::Refresh) return std::nullopt;
    if (!PresentsMayWait()) {
        // Faster than the refresh: the latest generation at each refresh, and no waiting.
        bool looked = PumpNowAndThen(Clock::now());
        presentation::ShowIfDue();
        return events::ReadMouse(looked);
    }
    // The wait is the keyboard test's; here the generation is shown and that is all,
    // even when it looks like the last picture (the label already shown while waiting).
    events::Pump();
    if (presentation::ShowIfChanged()) events::Pump();
    return events::ReadMouse();
}

}  // namespace platform::window::run_speed
