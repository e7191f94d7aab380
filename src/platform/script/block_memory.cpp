// AllocateBlock and FreeBlock on the heap. Only requests the size of a grid are counted,
// since those are the ones a script can make fail.
#include "platform/script/block_memory.hpp"

#include <new>

#include "platform/platform.hpp"

namespace platform {
namespace {

constexpr std::size_t kGridBufferBytes = 64000;  // one cell grid of 320 x 200 bytes

std::array<bool, 2> failingRequests{};
int gridRequests = 0;

}  // namespace

namespace script {
void ResetBlockMemory(const std::array<bool, 2>& failing) {
    failingRequests = failing;
    gridRequests = 0;
}
}  // namespace script

std::uint8_t* AllocateBlock(std::size_t size) {
    if (size == kGridBufferBytes) {
        ++gridRequests;
        if (gridRequests <= static_cast<int>(failingRequests.size()) && failingRequests[gridRequests - 1]) {
            return nullptr;
        }
    }
    return new (std::nothrow) std::uint8_t[size];
}

void FreeBlock(std::uint8_t* block) { delete[] block; }

}  // namespace platform
