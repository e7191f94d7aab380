// A plain FIFO of key codes; unbounded, since a script or a user types only so much.
#include "platform/key_buffer.hpp"

#include <deque>

namespace platform::keys {
namespace {
std::deque<std::uint8_t> buffer;
}

void Push(std::uint8_t code) { buffer.push_back(code); }
bool Empty() { return buffer.empty(); }
std::uint8_t Pop() {
    std::uint8_t code = buffer.front();
    buffer.pop_front();
    return code;
}
void Clear() { buffer.clear(); }

}  // namespace platform::keys
