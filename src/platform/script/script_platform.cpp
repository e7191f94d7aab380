// The PC as a script sees it: platform.hpp implemented for the scripted machine, in the
// header's order. Nothing is shown; the mouse and the keyboard answer from the script,
// which advances only at mouse polls.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/script/machine.hpp"
#include "platform/script/runner.hpp"

namespace platform {
namespace {
script::machine::EndHandler endHandler = nullptr;
}  // namespace

namespace script::machine {
void SetEndHandler(EndHandler handler) { endHandler = handler; }
}  // namespace script::machine

// Video: screen memory and the palette are all there is of a display.
void SetVideoMode(std::uint8_t mode) { machine::SwitchMode(mode); }

// SetDacRegister, DisplayBlanked, ScreenMemory: shared (platform/machine.cpp).

// Mouse driver.
std::uint16_t MouseReset() { return script::runner::Loaded().noMouse ? 0 : kMousePresent; }

void MouseHideCursor() {}  // no cursor is ever shown

MouseReport MouseRead() { return script::runner::NextPoll(); }

// Keyboard: the script's keys, in order.
bool KeyWaiting() { return !keyboard::Empty(); }

std::uint8_t ReadKeyCode() {
    // Keys arrive only at mouse polls, so a wait for one here could never end.
    if (keyboard::Empty()) {
        script::runner::Stop(3, script::runner::Loaded().name + ": the program waits for a key after poll " +
                                    std::to_string(script::machine::PollsMade()) +
                                    ", but the script gives keys only at mouse polls");
    }
    return keyboard::Pop();
}

// Timer: no one looks at this machine's screen, so nothing is worth waiting for.
void WaitMilliseconds(unsigned) {}

// WriteConsoleLine, WriteErrorLine: shared (platform/machine.cpp).

// Memory. Only requests the size of a cell grid are counted, since those are the ones a
// script can make fail.
std::uint8_t* AllocateBlock(std::size_t size) {
    if (size == kScreenBytes && script::runner::GridRequestFails()) return nullptr;
    return new (std::nothrow) std::uint8_t[size];
}

void FreeBlock(std::uint8_t* block) { delete[] block; }

// DisableInterrupts, EnableInterrupts: shared (platform/machine.cpp).

// The end loses no output; an in-process runner may take it over.
void EndProgram(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (endHandler != nullptr) endHandler(exitCode);
    std::exit(exitCode);
}

// SetPatternReader, OfferPattern: shared (platform/machine.cpp).

}  // namespace platform
