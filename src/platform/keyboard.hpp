// The keyboard every backend fills and the program drains, one code at a time: the
// buffer itself, and the PC's codes for what a user types (characters through code page
// 437, keys without a character as 0 and a scan code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::keyboard {

// --- The buffer. ---

// As many keystrokes as the PC's keyboard buffer held; a user typing faster than the
// program reads loses the keys beyond them, as on the PC.
constexpr std::size_t kMaxKeystrokes = 15;

// One code, unbounded: a script's keys are all kept.
void Push(std::uint8_t code);

// One keystroke as a user typed it: one code, or two (0 and a scan code) taking one
// place. False, and nothing pushed, when kMaxKeystrokes keystrokes already wait; a
// keystroke whose first code has been read no longer counts.
bool PushKeystroke(std::span<const std::uint8_t> codes);

bool Empty();
std::uint8_t Pop();  // precondition: !Empty()
void Clear();

// --- The PC's character set: what typing a character puts in the buffer. Every backend
// that receives text from a user's layout turns it into codes here. ---

// The code-page-437 code of a Unicode character outside printable ASCII, or nothing
// when that code page has no such character.
std::optional<std::uint8_t> Cp437Code(char32_t character);

// Codes for typed text (UTF-8): printable ASCII as itself, other characters through
// code page 437; characters that code page lacks, and malformed bytes, give nothing.
std::vector<std::uint8_t> CodesForText(std::string_view utf8);

// --- The scan codes of keys that type no character: such a key puts 0 and then its
// scan code in the buffer. Backends name the key; the code is the same on all. ---

enum class PcKey : std::uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Centre, Right, End, Down, PageDown, Insert, Delete,
    ShiftTab,
};

std::uint8_t ScanCode(PcKey key);

}  // namespace platform::keyboard
