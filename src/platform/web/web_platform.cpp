// The PC on a web page: platform.hpp implemented on the browser, in the header's order.
// The canvas is the monitor; pointer and key events feed the mouse driver and the
// keyboard buffer. The program's loops never return to the browser, so the backend
// yields inside them (through Asyncify): a poll that showed a new picture waits for the
// next display refresh, one with nothing new waits for input, briefly at first and then
// longer while nothing happens, so an idle page wakes about once a second. A run at a
// chosen speed keeps to it through its polls and keyboard tests (the shared speed machine).
#include "platform/web/web_platform.hpp"

#include <algorithm>
#include <new>
#include <optional>

#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/speed.hpp"
#include "platform/web/page.hpp"

namespace platform {
namespace {

// The first wait after anything happened is short, so that two polls at rest come soon
// after the pointer stops; each further idle poll waits twice as long, up to the longest.
constexpr double kFirstIdleWaitMs = 10;
constexpr double kLongestIdleWaitMs = 1000;

double idleWaitMs = kFirstIdleWaitMs;
MouseReport lastReport{0, 0, 0};

// Shows a changed screen and waits for the refresh, or waits for input.
void Yield() {
    if (web::page::ShowIfChanged()) {
        web::page::WaitForFrame();
        idleWaitMs = kFirstIdleWaitMs;
    } else if (web::page::WaitForInput(EntriesWaiting() ? 0 : idleWaitMs)) {
        // (While requests or a pattern wait, the menu takes one a poll, with no wait between.)
        idleWaitMs = kFirstIdleWaitMs;
    } else {
        idleWaitMs = std::min(2 * idleWaitMs, kLongestIdleWaitMs);
    }
}

}  // namespace

// Video. The mode switch's effect on memory is shared; the canvas shows the picture
// while the graphics mode is on.
void SetVideoMode(std::uint8_t mode) {
    machine::SwitchMode(mode);
    if (mode == kModeGraphics) {
        web::page::Open();
    } else {
        web::page::Close();
    }
}

// SetDacRegister, DisplayBlanked, ScreenMemory: shared (platform/machine.cpp).

// Mouse driver: a page always has a pointer. A poll is where the program yields.
std::uint16_t MouseReset() { return kMousePresent; }

void MouseHideCursor() { web::page::HideCursor(); }

MouseReport MouseRead() {
    MouseReport report{0, 0, 0};
    if (std::optional<MouseReport> run = speed::RunPoll()) {
        report = *run;
        idleWaitMs = kFirstIdleWaitMs;
    } else {
        Yield();
        report = web::page::ReadMouse();
    }
    if (report.buttons != lastReport.buttons || report.x != lastReport.x || report.y != lastReport.y) {
        idleWaitMs = kFirstIdleWaitMs;
    }
    lastReport = report;
    return report;
}

// Keyboard: key events fill the buffer while the program waits (and a run at a chosen
// speed waits here for its next generation).
bool KeyWaiting() {
    speed::AtKeyboardTest();
    return !keyboard::Empty();
}

std::uint8_t ReadKeyCode() {
    while (keyboard::Empty()) Yield();
    return keyboard::Pop();
}

// Timer: the page stays alive through the wait.
void WaitMilliseconds(unsigned milliseconds) {
    double end = web::page::Now() + milliseconds;
    for (double left = milliseconds; left > 0; left = end - web::page::Now()) {
        if (web::page::ShowIfChanged()) {
            web::page::WaitForFrame();
        } else {
            web::page::WaitForInput(left);
        }
    }
}

// WriteConsoleLine, WriteErrorLine: shared (platform/machine.cpp); the page shows them.

// Memory.
std::uint8_t* AllocateBlock(std::size_t size) { return new (std::nothrow) std::uint8_t[size]; }

void FreeBlock(std::uint8_t* block) { delete[] block; }

// DisableInterrupts, EnableInterrupts: shared (platform/machine.cpp); nothing
// interrupts a page's code, so they mask nothing that could happen.

// The page shows the end and offers to start again; the program sleeps for good, as
// there is nothing for it to return to.
void EndProgram(int exitCode) { web::page::End(exitCode); }

// SetPatternReader, OfferPattern: shared (platform/machine.cpp).

namespace web {
void StartPage() { page::Start(); }
}  // namespace web

}  // namespace platform
