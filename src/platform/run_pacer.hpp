// A run at a chosen number of generations a second: the schedule the keyboard test of
// each generation waits on, as arithmetic on time points (tested with made-up clocks),
// and the rate a run reaches.
#pragma once

#include <chrono>

namespace platform::run_pacing {

using Clock = std::chrono::steady_clock;

// A new schedule at `perSecond` generations a second (at least 1).
void Start(long perSecond);

// The program has shown a generation and looks at the keyboard at `now`: the moment the
// next generation may begin; at or before `now` when it may begin at once. Waits shorter
// than a millisecond are saved up, so fast rates come in short bursts, right on
// average; a run that falls far behind (a slow machine, a pause) starts afresh.
Clock::time_point NextGeneration(Clock::time_point now);

// Counts a generation of a run at `now`, at any speed.
void CountGeneration(Clock::time_point now);

// Generations a second over the last full second of a run; 0 before there was one.
double MeasuredRate();

}  // namespace platform::run_pacing
