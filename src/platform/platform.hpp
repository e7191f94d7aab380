// The one interface between the program and whatever stands in for the PC it was
// written for: video adapter, mouse driver, keyboard buffer, timer, console, memory.
// Each binary links exactly one backend that implements it, in one file that follows
// this header's order. What is the same on every machine (screen memory and DAC, the
// console, interrupt masking) is implemented once in platform/ and marked "shared".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr std::size_t kScreenBytes = std::size_t{kScreenWidth} * kScreenHeight;

constexpr std::uint8_t kModeGraphics = 0x13;  // 320 x 200, 256 colours
constexpr std::uint8_t kModeText = 0x03;      // 80 x 25 colour text

// Video. Entering kModeGraphics clears screen memory to 0 and loads the default
// palette; kModeText leaves screen memory and palette as they are.
void SetVideoMode(std::uint8_t mode);
// One DAC register; red, green and blue are 6-bit intensities (0-63). Shared.
void SetDacRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The display-blanked status bit. Successive reads alternate often enough that a
// wait for either value ends. Shared.
bool DisplayBlanked();
// kScreenBytes, pixel (x, y) at offset x + kScreenWidth * y; valid and writable from
// load on. Shared.
std::uint8_t* ScreenMemory();

// Mouse driver.
constexpr std::uint16_t kMousePresent = 0xFFFF;
struct MouseReport {
    std::uint16_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
    std::int16_t x;         // 0-639 across the 320 columns
    std::int16_t y;         // 0-199
};
std::uint16_t MouseReset();  // function 0: kMousePresent when a driver is there
void MouseHideCursor();      // function 2
MouseReport MouseRead();     // function 3

// Keyboard buffer. A key without a character arrives as two codes: 0, then its scan code.
bool KeyWaiting();           // removes nothing
std::uint8_t ReadKeyCode();  // removes one code; waits while none is there

// Timer and console. The console lines are shared.
void WaitMilliseconds(unsigned milliseconds);
void WriteConsoleLine(std::string_view text);  // UTF-8, standard output
void WriteErrorLine(std::string_view text);    // UTF-8, standard error
// What a message quotes of a file, a name or the user's input, made safe to show on a
// terminal: control bytes, bytes that are not UTF-8, the bidirectional controls and the
// backslash escaped (\x1b, \xff, \u202e, \\). Shared, as every message is.
std::string Printable(std::string_view text);

// Memory: nullptr when the request cannot be met.
std::uint8_t* AllocateBlock(std::size_t size);
void FreeBlock(std::uint8_t* block);

// Masks asynchronous activity (signal delivery here) around a store that must not be
// seen half done; calls do not nest. Shared.
void DisableInterrupts();
void EnableInterrupts();

[[noreturn]] void EndProgram(int exitCode);

// Patterns the user offers: a file opened or dropped, text pasted. A binary's main
// installs the program's reader before the program starts; a backend hands it each
// offer's bytes (at most 1 MiB and one byte) and a name for messages, and gets the
// program's answer at once: taken, with what was taken ("pattern gun.rle opened,
// 36 x 9"), or refused, with why. Both texts are one printable line. Shared.
// A file is named by its name; text (the clipboard's, a paste, a drop) by where it came
// from, which the answer says so ("pattern from the clipboard opened, 10 x 3").
// The most a pattern may be: 1 MiB. An offer carries at most one byte more, so that the
// reader can tell a larger one and refuse it for its size.
constexpr std::size_t kPatternBytes = std::size_t{1} << 20;  // 1,048,576

struct PatternAnswer {
    bool Taken = false;
    std::string Text;
};
enum class Offered { File, Text };
using PatternReader = PatternAnswer (*)(std::string_view name, std::string_view bytes, Offered what);
void SetPatternReader(PatternReader reader);
PatternAnswer OfferPattern(std::string_view name, std::string_view bytes, Offered what = Offered::File);

// The player's requests: one generation, the frame back as it was before its first
// generation, the frame filled at random from a seed. They wait with the accepted
// patterns in one line, in the order made, until the menu takes them, one after each of
// its pointer polls. A binary's main installs the program's line before the program
// starts; a backend makes each request and gets the program's answer at once: taken,
// with words to say or none ("random fill, seed 42"), or refused ("too many requests
// waiting"). While anything waits in the line the menu's poll must not wait for input:
// a backend asks EntriesWaiting before it does, and wakes the program when a request is
// taken, as for a pattern. Shared.
enum class Request : std::uint8_t { Step, Reset, Random };
struct RequestAnswer {
    bool Taken = false;
    std::string Text;
};
struct RequestLine {
    RequestAnswer (*make)(Request request, std::uint64_t seed) = nullptr;  // seed: Random's
    bool (*waiting)() = nullptr;  // a request or a pattern waits for the menu
};
void SetRequestLine(const RequestLine& line);
RequestAnswer MakeRequest(Request request, std::uint64_t seed = 0);
bool EntriesWaiting();

}  // namespace platform
