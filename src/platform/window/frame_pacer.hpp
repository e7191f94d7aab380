// One picture per display refresh. Where the renderer's vsync really waits for the
// refresh, it paces; otherwise (software renderers claim vsync without waiting, Xvfb has
// no refresh at all) pictures are held to a schedule at the refresh rate.
#pragma once

#include <chrono>

namespace platform::window::pacing {

using Clock = std::chrono::steady_clock;

// `refreshHz` as the display reports it (0 when unknown: 60 is used); `vsyncTrusted`
// when the renderer's vsync is believed to wait for the refresh.
void Start(double refreshHz, bool vsyncTrusted);

// The moment the next picture may be shown; at or before `now` when no wait is needed.
Clock::time_point PresentSlot(Clock::time_point now);

// A picture was shown, the present call returning at `after`. Presents that return
// faster than the refresh again and again show that vsync does not pace after all.
void Presented(Clock::time_point after);

bool VsyncPaces();
Clock::duration Period();

}  // namespace platform::window::pacing
