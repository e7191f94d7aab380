// The window's dealings with the user and the system around the picture: the title bar,
// the one place a program started from the desktop can tell the user something; the end
// of the program (termination signals and the watchdog); what the X server reports back;
// and the statistics printed for measuring the window from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.hpp"

namespace platform::window::session {

// --- The title bar: the name, then the name of the pattern placed last (from its placing
// until the next "cadre" or random fill), then the frame's count:
// "Jeu de la vie - Gosper glider gun - generation 120, 75 cells". In the count's place, a
// message for a few seconds, and while the title runs the hint on how to go on. The
// count is looked at at most every 100 ms, and as soon as the menu is back; the title is
// set only when its text changed. The message and the hint stand on the picture for a
// moment too, for a fullscreen window has no title bar to read; the count never does.

constexpr std::string_view kName = "Jeu de la vie";

// Shows the message in the count's place until it has stood for a few seconds (or the
// next message replaces it); remembered if the window is not open yet.
void ShowMessage(std::string_view message);

// The hint on how to go on from the title stands from the window's first opening whenever
// no message does, until the first left-button press or keystroke ends it.
void EndStartHint();

// Takes the message away once its time is up, and looks at the count when it is due;
// cheap when there is nothing to do.
void TickTitle();

// The menu is back (a run, the title's too, has just ended): the count is looked at now.
void MenuBack();

// The window was (re)created: give it the title that stands now.
void ApplyTitle();

// --- The end. SIGTERM and SIGINT (Ctrl+C in the terminal) end the program with 0, as the
// close button does. They are caught from the moment the program is loaded, before the
// window system starts, and acted on at the next look at the event queue (or, before the
// window, once the read of a pattern that they cut short returns). Once an end is decided
// (by a signal or by the program), the program is gone within about a second with that
// status, whatever the display does: a window system that no longer answers must not
// keep it alive. One that does answer lets the program end by its own path, however long
// the rest of its end takes (a leak check, a library's teardown).

// True once either signal has arrived.
bool EndRequested();

// The end is decided with this status: from now on a watchdog ends the program with it
// if shutting the window system down takes longer than a moment.
void DecideEnd(int status);

// The window system has shut down: the watchdog stands down, so the program leaves by
// its own path. With the statistics on, says so, and how long after the decision.
void WindowSystemShutDown();

// The status decided so far, or -1 while no end is decided. Safe in a signal handler.
int DecidedStatus();

// --- What the X server reports back. A protocol error about a resource that has just
// gone (a wake-up message sent to a window being destroyed, the focus given to a window
// just minimised) is a race between clients, not a reason to end a game, yet Xlib's
// default handler ends the program with 1. Such errors are counted and let pass. One that
// names the program's own window means another client destroyed it: the user's window is
// gone, and the program ends as the close button would end it.

// Before the window system starts: SDL keeps the handler it finds as the one to chain
// to and puts it back when it closes the display, so this one stays in charge to the end.
void InstallErrorHandlers();

// The program's window, once it is open (its X id; 0 for none or another window system).
void WatchWindow(unsigned long windowId);

bool WindowGone();
unsigned long ErrorsLetPass();

// --- Counts of pictures and polls, printed on standard error when LIFE_WINDOW_STATS=1:
// a line every second, a line for each text the title bar is given, the message standing
// on the picture each time it changes, a summary at the end, and how the end went (by the
// program's own path once the window system has shut down, or by the watchdog). The first
// picture with anything drawn on it is kept: LIFE_WINDOW_FIRST_PICTURE=FILE has it written
// to FILE as the 64,000 bytes of screen memory it showed (pixel (x, y) at x + 320 y), so
// that a test can see what a user saw first.

void StartStatistics();  // reads LIFE_WINDOW_STATS and LIFE_WINDOW_FIRST_PICTURE
// A poll of the mouse; true when it is the first since a run ended.
bool CountPoll();
// A picture of `screen` was just shown.
void CountPicture(const std::uint8_t* screen);
// Each keyboard test of the program: one a generation of a run, and one as it ends. When
// a run is over the next polls see no test, and its end is printed with its tests.
void CountKeyboardTest();
// A keystroke that reached the keyboard buffer, printed with its codes.
void CountKeystroke(std::span<const std::uint8_t> codes);
// `picture` says how pictures are made (which renderer, or the window surface).
void SetPacing(const std::string& picture, bool vsyncPaces, double refreshHz);
void ReportStatistics();

// --- For the tests: the title bar's text from what stands. `count` is the frame's, none
// when the program handed over no way to count; `name` the placed pattern's, empty for
// none; `hint` and `message` empty when none stands. A message stands in for the count
// before the hint does.
std::string TitleText(std::optional<machine::FrameCount> count, std::string_view name, std::string_view hint,
                      std::string_view message);

}  // namespace platform::window::session
