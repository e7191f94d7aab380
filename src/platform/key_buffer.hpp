// The keyboard buffer every backend fills and the program drains, one code at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::keys {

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

}  // namespace platform::keys
