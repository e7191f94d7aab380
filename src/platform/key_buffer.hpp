// The keyboard buffer both backends fill and the program drains, one code at a time.
#pragma once

#include <cstdint>

namespace platform::keys {

void Push(std::uint8_t code);
bool Empty();
std::uint8_t Pop();  // precondition: !Empty()
void Clear();

}  // namespace platform::keys
