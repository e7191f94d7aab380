// How fast a run goes, and how a backend that shows a picture keeps a run to it.
//
// A speed is one generation per display refresh (the default), a number of generations a
// second, or as fast as the machine allows. The program knows nothing of it: only a run
// looks at the keyboard, once per generation, so a poll that follows a keyboard test is
// a run's, and the keyboard test is where a run at a number of generations a second waits
// for its next one. Every other poll (the menu, drawing, a drag) goes exactly as at the
// default speed. The window and the page share this one machine; each supplies its
// device's calls (a Device) and its platform file calls AtKeyboardTest and RunPoll.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace platform::speed {

struct Speed {
    enum class Kind { Refresh, PerSecond, Max };
    Kind kind = Kind::Refresh;
    long perSecond = 0;  // for PerSecond: 1 to kTopSpeed

    bool operator==(const Speed&) const = default;
};

// The highest number of generations a second that can be asked for; beyond it is "max".
constexpr long kTopSpeed = 1'000'000;

// --- Pure arithmetic, for the command line and the address, the keys, the messages.

// "max", or a whole number from 1 to kTopSpeed; nothing for anything else.
std::optional<Speed> Parse(std::string_view text);

// The speed keys. Halving "max" halves the rate last measured (`measuredPerSecond`,
// 0 when none was); doubling past kTopSpeed is "max". The refresh counts as its rate.
Speed Halved(Speed speed, double refreshHz, double measuredPerSecond);
Speed Doubled(Speed speed, double refreshHz);

// The speed in words, for the title bar and the help line.
std::string Describe(Speed speed, double refreshHz);

// --- The schedule of a run at a number of generations a second, as arithmetic on time
// points (tested with made-up clocks), and the rate a run reaches.

using Clock = std::chrono::steady_clock;

// A new schedule at `perSecond` generations a second (at least 1).
void StartSchedule(long perSecond);

// The program has shown a generation and looks at the keyboard at `now`: the moment the
// next generation may begin; at or before `now` when it may begin at once. Waits shorter
// than a millisecond are saved up, so fast rates come in short bursts, right on
// average; a run that falls far behind (a slow machine, a pause) starts afresh.
Clock::time_point NextGeneration(Clock::time_point now);

// Counts a generation of a run at `now`, at any speed.
void CountGeneration(Clock::time_point now);

// Generations a second over the last full second of a run; 0 before there was one.
double MeasuredRate();

// --- The run-speed machine.

// What a picture backend's device does for it. Calls that are nullptr are not the
// device's way: the window pumps its events (look) and never yields; the page's events
// come by themselves while the program waits, and it must give the browser a turn
// (turn) about once a refresh.
struct Device {
    double (*refreshHz)();                            // 0 when unknown: 60 is taken
    void (*applied)(Speed speed);                     // a new speed is in force
    void (*say)(const std::string& words);            // the new speed in words, as messages go
    bool (*look)();                                   // handles pending input without waiting
    void (*turn)();                                   // yields for one display refresh
    bool (*leftButton)();                             // the left button down, or pressed since the last report
    bool (*showIfChanged)();                          // a picture of a changed screen
    void (*showAtRefresh)();                          // the latest picture, at most once a refresh
    void (*waitUntil)(Clock::time_point due);         // waits for input, at most until `due`
    MouseReport (*readMouse)(bool freshPosition);     // the driver's report
    void (*counted)(double generations);              // the generations of runs so far, before a turn
    // Beyond one generation per refresh, a run looks at the input at most this often.
    Clock::duration lookInterval = Clock::duration::zero();
    // The clock; nullptr for the steady clock (tests give one of their own).
    Clock::time_point (*now)() = nullptr;
};

// The device; before any other call of the machine.
void Install(const Device& device);

// The speed to start with (the command line's or the address's), and the one in force.
void Set(Speed speed);
Speed Current();

// The speed keys and buttons: double or halve the speed and say it.
void Faster();
void Slower();

// Whether runs go faster than one generation per refresh: then a run never waits for a
// picture, and the latest generation is shown at each refresh.
bool BeyondRefresh();

// The program looks at the keyboard (a generation of a run is done): counts it, looks at
// the input and, at a number of generations a second, waits until the next is due, or a
// key, the left button or a new speed comes.
void AtKeyboardTest();

// A poll of a run: at a chosen speed the generation shown, the input looked at (beyond
// the refresh only now and then) and the mouse read, with no wait for input. Nothing
// for every other poll, which goes as at the default speed.
std::optional<MouseReport> RunPoll();

// Generations of runs so far, for a backend's statistics.
double Generations();

}  // namespace platform::speed
