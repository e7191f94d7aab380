// A FIFO of key codes. The second code of a two-code keystroke is marked, so that the
// keystrokes waiting can be counted without keeping them apart.
#include "platform/key_buffer.hpp"

#include <deque>

namespace platform::keys {
namespace {

struct Code {
    std::uint8_t value;
    bool continuesKeystroke;
};

std::deque<Code> buffer;
std::size_t continuations = 0;

}  // namespace

void Push(std::uint8_t code) { buffer.push_back(Code{code, false}); }

bool PushKeystroke(std::span<const std::uint8_t> codes) {
    if (codes.empty()) return true;
    if (buffer.size() - continuations >= kMaxKeystrokes) return false;
    bool first = true;
    for (std::uint8_t code : codes) {
        buffer.push_back(Code{code, !first});
        continuations += first ? 0 : 1;
        first = false;
    }
    return true;
}

bool Empty() { return buffer.empty(); }

std::uint8_t Pop() {
    Code code = buffer.front();
    buffer.pop_front();
    continuations -= code.continuesKeystroke ? 1 : 0;
    return code.value;
}

void Clear() {
    buffer.clear();
    continuations = 0;
}

}  // namespace platform::keys
