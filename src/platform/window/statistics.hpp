// Counts of pictures and polls, printed on standard error when LIFE_WINDOW_STATS=1:
// a line every second and a summary at the end. For measuring pacing from outside.
#pragma once

#include <string>

namespace platform::window::stats {

void Start();  // reads LIFE_WINDOW_STATS
void CountPoll();
void CountPicture();
// Each keyboard test of the program: one a generation of a run, and one as it ends. When
// a run is over the next polls see no test, and its end is printed with its tests.
void CountKeyboardTest();
// `picture` says how pictures are made (which renderer, or the window surface).
void SetPacing(const std::string& picture, bool vsyncPaces, double refreshHz);
void Report();

}  // namespace platform::window::stats
