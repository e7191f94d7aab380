// Plain arithmetic on the clock's time points; no waiting here.
#include "platform/run_pacer.hpp"

#include <algorithm>

namespace platform::run_pacing {
namespace {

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

}  // namespace

void Start(long perSecond) {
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

}  // namespace platform::run_pacing
