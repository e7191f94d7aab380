// Rates are whole generations a second; the refresh rate is rounded to one. The
// machine's waits are the keyboard test's: a poll never waits for input during a run at
// a chosen speed, so the crosshair, drawing and dragging answer as at the default.
#include "platform/speed.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/keyboard.hpp"

namespace platform::speed {
namespace {

// A rate that is zero, negative or not a number counts as 60. A tiny one such as 0.3 rounds to 0
// and is raised to 1.
long RefreshRate(double refreshHz) { return std::max(1L, std::lround(refreshHz > 0 ? refreshHz : 60.0)); }

// Keeps the range of Speed::perSecond: 0, as from halving 1, becomes 1, and anything above
// kTopSpeed becomes Max.
Speed PerSecond(long rate) {
    if (rate > kTopSpeed) return Speed{Speed::Kind::Max, 0};
    return Speed{Speed::Kind::PerSecond, std::max(1L, rate)};
}

// The schedule.
constexpr Clock::duration kShortestWait = std::chrono::milliseconds(1);
// Late by more than a picture or two: not a hiccup to make up for, a new start.
constexpr Clock::duration kLongestLag = std::chrono::milliseconds(20);
// A longer gap between generations is the menu between two runs.
constexpr Clock::duration kRunGap = std::chrono::milliseconds(250);
constexpr Clock::duration kMeasuringTime = std::chrono::seconds(1);

Clock::duration period = std::chrono::milliseconds(16);
Clock::time_point slot{};
bool scheduled = false;

Clock::time_point countStarted{};
Clock::time_point lastCounted{};
long counted = 0;
double measured = 0;

// The machine.
Device device{};
Speed speed{};
// Counts the changes, so that a wait begun at one speed ends when it changes.
unsigned changes = 0;
// The program tested the keyboard since its last poll: it is running generations.
bool keyboardTested = false;
// The left button was down at the last keyboard test: the run is ending, no wait.
bool buttonAtKeyboardTest = false;
// The last run poll reported the left button: a click that is over by the keyboard test
// still ends the run.
bool leftReported = false;
double generations = 0;
Clock::time_point lastLook{};
Clock::time_point lastTurn{};

Clock::time_point Now() { return device.now ? device.now() : Clock::now(); }

double RefreshHz() {
    double hz = device.refreshHz ? device.refreshHz() : 0;
    return hz > 0 ? hz : 60;
}

Clock::duration FramePeriod() {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / RefreshHz()));
}

void Apply(Speed chosen) {
    speed = chosen;
    ++changes;
    if (speed.kind == Speed::Kind::PerSecond) StartSchedule(speed.perSecond);
    if (device.applied) device.applied(speed);
}

void Say() {
    if (device.say) device.say(Describe(speed, RefreshHz()));
}

void Counted() {
    if (device.counted) device.counted(generations);
}

// A look at the input at most once per lookInterval; whether it looked.
bool LookNowAndThen(Clock::time_point now) {
    if (now - lastLook < device.lookInterval) return false;
    lastLook = now;
    device.look();
    return true;
}

void ShowLatest() {
    if (BeyondRefresh()) {
        device.showAtRefresh();
    } else {
        device.showIfChanged();
    }
}

// Holds the run back until its next generation is due, keeping the device alive; any
// key, the left button or a new speed ends the wait, so that the program sees them at
// once. The label drawn since the poll is shown first, not a whole wait later.
void WaitForNextGeneration() {
    Clock::time_point due = NextGeneration(Now());
    unsigned at = changes;
    for (Clock::time_point now = Now(); now < due && at == changes; now = Now()) {
        if (!keyboard::Empty() || device.leftButton()) return;
        ShowLatest();
        Counted();
        device.waitUntil(due);
        lastTurn = Now();
    }
}

}  // namespace

std::optional<Speed> Parse(std::string_view text) {
    if (text == "max") return Speed{Speed::Kind::Max, 0};
    long rate = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, rate);
    if (text.empty() || error != std::errc() || stop != end || rate < 1 || rate > kTopSpeed) return std::nullopt;
    return Speed{Speed::Kind::PerSecond, rate};
}

// Halving the refresh gives a fixed rate, 60 becoming 30. Integer division drops the half, so 75
// becomes 37, and doubling that gives 74.
Speed Halved(Speed speed, double refreshHz, double measuredPerSecond) {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return PerSecond(RefreshRate(refreshHz) / 2);
        case Speed::Kind::PerSecond: return PerSecond(speed.perSecond / 2);
        case Speed::Kind::Max:
            // The cap keeps the result from being Max again: 3,000,000 measured halves to
            // 1,500,000 and is cut to 1,000,000, which PerSecond still accepts.
            if (measuredPerSecond >= 1) return PerSecond(std::min(kTopSpeed, std::lround(measuredPerSecond / 2)));
            return PerSecond(kTopSpeed / 2);
    }
    return speed;
}

Speed Doubled(Speed speed, double refreshHz) {
    switch (speed.kind) {
        case Speed::Kind::Refresh: return PerSecond(RefreshRate(refreshHz) * 2);
        // 500,000 doubles to exactly kTopSpeed and stays a number; 600,000 gives 1,200,000 and
        // turns into Max.
        case Speed::Kind::PerSecond: return PerSecond(speed.perSecond * 2);
        case Speed::Kind::Max: return speed;
    }
    return speed;
}

std::string Describe(Speed speed, double refreshHz) {
    switch (speed.kind) {
        case Speed::Kind::Refresh:
            return "speed: one generation per refresh (" + std::to_string(RefreshRate(refreshHz)) + " a second)";
        case Speed::Kind::PerSecond:
            return "speed: " + std::to_string(speed.perSecond) +
                   (speed.perSecond == 1 ? " generation a second" : " generations a second");
        case Speed::Kind::Max: return "speed: as fast as the machine allows";
    }
    return "";
}

void StartSchedule(long perSecond) {
    Clock::duration second = std::chrono::seconds(1);
    period = std::max(Clock::duration(1), second / std::max(1L, perSecond));
    scheduled = false;
}

Clock::time_point NextGeneration(Clock::time_point now) {
    if (!scheduled || now - slot > kLongestLag) {
        slot = now;
        scheduled = true;
    }
    slot += period;
    return slot - now < kShortestWait ? now : slot;
}

void CountGeneration(Clock::time_point now) {
    if (counted == 0 || now - lastCounted > kRunGap) {
        countStarted = now;
        counted = 0;
    }
    lastCounted = now;
    ++counted;
    if (now - countStarted >= kMeasuringTime) {
        measured = (counted - 1) / std::chrono::duration<double>(now - countStarted).count();
        countStarted = now;
        counted = 1;
    }
}

double MeasuredRate() { return measured; }

void Install(const Device& installed) { device = installed; }

void Set(Speed chosen) { Apply(chosen); }

Speed Current() { return speed; }

void Faster() {
    Apply(Doubled(speed, RefreshHz()));
    Say();
}

void Slower() {
    Apply(Halved(speed, RefreshHz(), MeasuredRate()));
    Say();
}

bool BeyondRefresh() {
    return speed.kind == Speed::Kind::Max ||
           (speed.kind == Speed::Kind::PerSecond && speed.perSecond > RefreshHz());
}

void AtKeyboardTest() {
    Clock::time_point now = Now();
    keyboardTested = true;
    ++generations;
    CountGeneration(now);
    if (device.look) {
        if (BeyondRefresh()) {
            LookNowAndThen(now);
        } else {
            device.look();
        }
    }
    bool ending = buttonAtKeyboardTest;
    buttonAtKeyboardTest = leftReported || device.leftButton();
    leftReported = false;
    if (speed.kind == Speed::Kind::PerSecond && keyboard::Empty() && !buttonAtKeyboardTest && !ending) {
        WaitForNextGeneration();
    }
}

std::optional<MouseReport> RunPoll() {
    bool running = keyboardTested;
    keyboardTested = false;
    if (!running) return std::nullopt;
    if (speed.kind == Speed::Kind::Refresh) {
        // The usual poll shows the generation and waits for the refresh.
        Counted();
        return std::nullopt;
    }
    Clock::time_point now = Now();
    // The generation is shown even when it looks like the last picture (the label may
    // have been shown already while waiting); beyond the refresh, only at the refresh.
    ShowLatest();
    bool fresh = true;
    if (device.look) {
        if (BeyondRefresh()) {
            fresh = LookNowAndThen(now);
        } else {
            device.look();
        }
    }
    // A turn about once a refresh; slower runs have theirs in the keyboard test's wait,
    // unless generations take longer than their period.
    if (device.turn && now - lastTurn >= FramePeriod()) {
        Counted();
        device.turn();
        lastTurn = Now();
    }
    MouseReport report = device.readMouse(fresh);
    leftReported = (report.buttons & 1) != 0;
    return report;
}

double Generations() { return generations; }

}  // namespace platform::speed
