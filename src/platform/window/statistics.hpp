// Counts of pictures and polls, printed on standard error when LIFE_WINDOW_STATS=1:
// a line every second and a summary at the end. For measuring pacing from outside.
// The first picture with anything drawn on it is kept: LIFE_WINDOW_FIRST_PICTURE=FILE
// has it written to FILE as the 64,000 bytes of screen memory it showed (pixel (x, y)
// at x + 320 y), so that a test can see what a user saw first.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::window::stats {

void Start();  // reads LIFE_WINDOW_STATS and LIFE_WINDOW_FIRST_PICTURE
void CountPoll();
// A picture of `screen` was just shown.
void CountPicture(const std::uint8_t* screen);
// Each keyboard test of the program: one a generation of a run, and one as it ends. When
// a run is over the next polls see no test, and its end is printed with its tests.
void CountKeyboardTest();
// A keystroke that reached the keyboard buffer, printed with its codes.
void CountKeystroke(std::span<const std::uint8_t> codes);
// `picture` says how pictures are made (which renderer, or the window surface).
void SetPacing(const std::string& picture, bool vsyncPaces, double refreshHz);
void Report();

}  // namespace platform::window::stats
