// The pacing decision as plain arithmetic on time points, so it can be tested with
// made-up clocks.
#include "platform/window/frame_pacer.hpp"

namespace platform::window::pacing {
namespace {

// Back-to-back presents this much faster than the refresh, this many times in a row,
// cannot have waited for it.
constexpr int kFastPresentsToDistrust = 8;

Clock::duration period = std::chrono::microseconds(16667);
bool vsyncPaces = false;
Clock::time_point slot{};
Clock::time_point lastPresent{};
int fastPresents = 0;

}  // namespace

void Start(double refreshHz, bool vsyncTrusted) {
    double hz = refreshHz > 0 ? refreshHz : 60.0;
    period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    vsyncPaces = vsyncTrusted;
    slot = Clock::time_point{};
    lastPresent = Clock::time_point{};
    fastPresents = 0;
}

Clock::time_point PresentSlot(Clock::time_point now) {
    if (vsyncPaces) return now;
    // After a pause or a late frame the schedule starts again from now; a frame less
    // than a period late is shown at once and the schedule catches up.
    if (now - slot > period) slot = now;
    return slot;
}

void Presented(Clock::time_point after) {
    if (vsyncPaces) {
        bool fast = lastPresent != Clock::time_point{} && after - lastPresent < period / 2;
        fastPresents = fast ? fastPresents + 1 : 0;
        if (fastPresents >= kFastPresentsToDistrust) {
            vsyncPaces = false;
            slot = after;
        }
    }
    lastPresent = after;
    if (!vsyncPaces) slot += period;
}

bool VsyncPaces() { return vsyncPaces; }
Clock::duration Period() { return period; }

}  // namespace platform::window::pacing
