// The window's dealings with the user and the system around the picture: the title bar,
// the one place a program started from the desktop can tell the user something; the end
// of the program (termination signals and the watchdog); what the X server reports back;
// and the statistics printed for measuring the window from outside.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::window::session {

// --- The title bar: a message beside the name for a few seconds, then the name alone (or
// with the hint on how to go on, while the title runs). The same words stand on the
// picture for a moment, for a fullscreen window has no title bar to read.

constexpr std::string_view kName = "Jeu de la vie";

// Shows "name - message" until the message has stood for a few seconds (or the next
// message replaces it); remembered if the window is not open yet, and then shown for its
// whole time from the window's first opening, on the picture in the hint's place.
void ShowMessage(std::string_view message);

// The hint on how to go on from the title stands from the window's first opening whenever
// no message does, until the first left-button press or keystroke ends it.
void EndStartHint();

// Puts the name back once the message's time is up; cheap when there is nothing to do.
void TickTitle();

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
// a line every second and a summary at the end, the message standing on the picture each
// time it changes, and how the end went (by the program's own path once the window
// system has shut down, or by the watchdog). The first picture with anything drawn on
// it is kept: LIFE_WINDOW_FIRST_PICTURE=FILE has it written to FILE as the 64,000 bytes
// of screen memory it showed (pixel (x, y) at x + 320 y), so that a test can see what a
// user saw first.

void StartStatistics();  // reads LIFE_WINDOW_STATS and LIFE_WINDOW_FIRST_PICTURE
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
void ReportStatistics();

}  // namespace platform::window::session
