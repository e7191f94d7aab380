// The devices every backend shares, the same on every machine: screen memory, DAC
// registers and the blanking bit; the console lines; interrupt masking; pattern offers
// and the player's requests; the program's frame as main handed it over.
#include "platform/machine.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.hpp"

namespace platform {
namespace machine {

// The palette that entering the 320 x 200 x 256 mode loads.
const std::array<Rgb, 256> kDefaultPalette = {{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42},
    {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    {0, 0, 0}, {5, 5, 5}, {8, 8, 8}, {11, 11, 11},
    {14, 14, 14}, {17, 17, 17}, {20, 20, 20}, {24, 24, 24},
    {28, 28, 28}, {32, 32, 32}, {36, 36, 36}, {40, 40, 40},
    {45, 45, 45}, {50, 50, 50}, {56, 56, 56}, {63, 63, 63},
    {0, 0, 63}, {16, 0, 63}, {31, 0, 63}, {47, 0, 63},
    {63, 0, 63}, {63, 0, 47}, {63, 0, 31}, {63, 0, 16},
    {63, 0, 0}, {63, 16, 0}, {63, 31, 0}, {63, 47, 0},
    {63, 63, 0}, {47, 63, 0}, {31, 63, 0}, {16, 63, 0},
    {0, 63, 0}, {0, 63, 16}, {0, 63, 31}, {0, 63, 47},
    {0, 63, 63}, {0, 47, 63}, {0, 31, 63}, {0, 16, 63},
    {31, 31, 63}, {39, 31, 63}, {47, 31, 63}, {55, 31, 63},
    {63, 31, 63}, {63, 31, 55}, {63, 31, 47}, {63, 31, 39},
    {63, 31, 31}, {63, 39, 31}, {63, 47, 31}, {63, 55, 31},
    {63, 63, 31}, {55, 63, 31}, {47, 63, 31}, {39, 63, 31},
    {31, 63, 31}, {31, 63, 39}, {31, 63, 47}, {31, 63, 55},
    {31, 63, 63}, {31, 55, 63}, {31, 47, 63}, {31, 39, 63},
    {45, 45, 63}, {49, 45, 63}, {54, 45, 63}, {58, 45, 63},
    {63, 45, 63}, {63, 45, 58}, {63, 45, 54}, {63, 45, 49},
    {63, 45, 45}, {63, 49, 45}, {63, 54, 45}, {63, 58, 45},
    {63, 63, 45}, {58, 63, 45}, {54, 63, 45}, {49, 63, 45},
    {45, 63, 45}, {45, 63, 49}, {45, 63, 54}, {45, 63, 58},
    {45, 63, 63}, {45, 58, 63}, {45, 54, 63}, {45, 49, 63},
    {0, 0, 28}, {7, 0, 28}, {14, 0, 28}, {21, 0, 28},
    {28, 0, 28}, {28, 0, 21}, {28, 0, 14}, {28, 0, 7},
    {28, 0, 0}, {28, 7, 0}, {28, 14, 0}, {28, 21, 0},
    {28, 28, 0}, {21, 28, 0}, {14, 28, 0}, {7, 28, 0},
    {0, 28, 0}, {0, 28, 7}, {0, 28, 14}, {0, 28, 21},
    {0, 28, 28}, {0, 21, 28}, {0, 14, 28}, {0, 7, 28},
    {14, 14, 28}, {17, 14, 28}, {21, 14, 28}, {24, 14, 28},
    {28, 14, 28}, {28, 14, 24}, {28, 14, 21}, {28, 14, 17},
    {28, 14, 14}, {28, 17, 14}, {28, 21, 14}, {28, 24, 14},
    {28, 28, 14}, {24, 28, 14}, {21, 28, 14}, {17, 28, 14},
    {14, 28, 14}, {14, 28, 17}, {14, 28, 21}, {14, 28, 24},
    {14, 28, 28}, {14, 24, 28}, {14, 21, 28}, {14, 17, 28},
    {20, 20, 28}, {22, 20, 28}, {24, 20, 28}, {26, 20, 28},
    {28, 20, 28}, {28, 20, 26}, {28, 20, 24}, {28, 20, 22},
    {28, 20, 20}, {28, 22, 20}, {28, 24, 20}, {28, 26, 20},
    {28, 28, 20}, {26, 28, 20}, {24, 28, 20}, {22, 28, 20},
    {20, 28, 20}, {20, 28, 22}, {20, 28, 24}, {20, 28, 26},
    {20, 28, 28}, {20, 26, 28}, {20, 24, 28}, {20, 22, 28},
    {0, 0, 16}, {4, 0, 16}, {8, 0, 16}, {12, 0, 16},
    {16, 0, 16}, {16, 0, 12}, {16, 0, 8}, {16, 0, 4},
    {16, 0, 0}, {16, 4, 0}, {16, 8, 0}, {16, 12, 0},
    {16, 16, 0}, {12, 16, 0}, {8, 16, 0}, {4, 16, 0},
    {0, 16, 0}, {0, 16, 4}, {0, 16, 8}, {0, 16, 12},
    {0, 16, 16}, {0, 12, 16}, {0, 8, 16}, {0, 4, 16},
    {8, 8, 16}, {10, 8, 16}, {12, 8, 16}, {14, 8, 16},
    {16, 8, 16}, {16, 8, 14}, {16, 8, 12}, {16, 8, 10},
    {16, 8, 8}, {16, 10, 8}, {16, 12, 8}, {16, 14, 8},
    {16, 16, 8}, {14, 16, 8}, {12, 16, 8}, {10, 16, 8},
    {8, 16, 8}, {8, 16, 10}, {8, 16, 12}, {8, 16, 14},
    {8, 16, 16}, {8, 14, 16}, {8, 12, 16}, {8, 10, 16},
    {11, 11, 16}, {12, 11, 16}, {13, 11, 16}, {15, 11, 16},
    {16, 11, 16}, {16, 11, 15}, {16, 11, 13}, {16, 11, 12},
    {16, 11, 11}, {16, 12, 11}, {16, 13, 11}, {16, 15, 11},
    {16, 16, 11}, {15, 16, 11}, {13, 16, 11}, {12, 16, 11},
    {11, 16, 11}, {11, 16, 12}, {11, 16, 13}, {11, 16, 15},
    {11, 16, 16}, {11, 15, 16}, {11, 13, 16}, {11, 12, 16},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
}};


}  // namespace machine

// --- The display adapter. ---

namespace {

std::uint8_t screenMemory[kScreenBytes];
std::array<machine::Rgb, 256> dac = machine::kDefaultPalette;
std::uint8_t mode = kModeText;
bool blanked = false;

}  // namespace

namespace machine {

void SwitchMode(std::uint8_t newMode) {
    mode = newMode;
    if (newMode == kModeGraphics) {
        std::memset(screenMemory, 0, sizeof screenMemory);
        dac = kDefaultPalette;
    }
}

std::uint8_t CurrentMode() { return mode; }
const std::array<Rgb, 256>& Dac() { return dac; }

}  // namespace machine

void SetDacRegister(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // A DAC register holds six bits per channel; the upper bits are not stored.
    dac[index] = machine::Rgb{static_cast<std::uint8_t>(red & 0x3F), static_cast<std::uint8_t>(green & 0x3F),
                              static_cast<std::uint8_t>(blue & 0x3F)};
}

bool DisplayBlanked() {
    // There is no beam to wait for: the bit flips at every read, so a wait for the
    // start of a blanking interval costs at most two reads.
    blanked = !blanked;
    return blanked;
}

std::uint8_t* ScreenMemory() { return screenMemory; }

// --- The console: standard output for the program's message, standard error for
// failures. A console that is gone (a closed pipe, a full disk) loses the line and
// nothing else: the program goes on and ends with its own status. ---

namespace machine {

// write(2) itself rather than stdio, so no buffered rest of a failed line is tried again
// (and fails again) at the exit; a closed pipe is only a failed write.
bool WriteWholeLine(int fd, std::string_view text) {
    std::string line(text);
    line += '\n';
    bool whole = false;
    int error = 0;
    files::WithWriteSignalsHeld([&] {
        std::size_t done = 0;
        while (done < line.size()) {
            ssize_t wrote = write(fd, line.data() + done, line.size() - done);
            if (wrote > 0) {
                done += static_cast<std::size_t>(wrote);
            } else if (wrote == 0 || errno != EINTR) {
                error = wrote == 0 ? EIO : errno;
                return;
            }
        }
        whole = true;
    });
    errno = error;
    return whole;
}

}  // namespace machine

void WriteConsoleLine(std::string_view text) { machine::WriteWholeLine(STDOUT_FILENO, text); }
void WriteErrorLine(std::string_view text) { machine::WriteWholeLine(STDERR_FILENO, text); }

// --- Masking: signals are what interrupts this process asynchronously, so masking
// means blocking them. ---

namespace {
sigset_t savedMask;
}  // namespace

void DisableInterrupts() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &savedMask);
}

void EnableInterrupts() { pthread_sigmask(SIG_SETMASK, &savedMask, nullptr); }

// --- Pattern offers: every backend's offers go to the one reader its main installed. ---

namespace {
PatternReader reader = nullptr;
}  // namespace

void SetPatternReader(PatternReader installed) { reader = installed; }

PatternAnswer OfferPattern(std::string_view name, std::string_view bytes, Offered what) {
    if (reader == nullptr) return {false, "patterns cannot be opened here"};
    return reader(name, bytes, what);
}

// --- The player's requests: into the line main installed. ---

namespace {
RequestLine line;
}  // namespace

void SetRequestLine(const RequestLine& installed) { line = installed; }

RequestAnswer MakeRequest(Request request, std::uint64_t seed) {
    if (line.make == nullptr) return {false, "requests cannot be made here"};
    return line.make(request, seed);
}

bool EntriesWaiting() { return line.waiting != nullptr && line.waiting(); }

// --- The program's frame, as main handed it over. ---

namespace machine {
namespace {
Frame frame;
}  // namespace

void SetFrame(const Frame& handed) { frame = handed; }

const Frame& CurrentFrame() { return frame; }

}  // namespace machine

}  // namespace platform
