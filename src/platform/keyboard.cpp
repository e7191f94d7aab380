// The keyboard buffer, a FIFO of key codes; code page 437 as Unicode, searched (a key
// press is rare enough for a scan); one scan code per key.
#include "platform/keyboard.hpp"

#include <array>
#include <deque>

#include "platform/text.hpp"

namespace platform::keyboard {
namespace {

// The second code of a two-code keystroke is marked, so that the keystrokes waiting can
// be counted without keeping them apart.
struct Code {
    std::uint8_t value;
    bool continuesKeystroke;
};

std::deque<Code> buffer;
std::size_t continuations = 0;

// Codes 1-31 and 127 were glyphs on the PC's screen as well as control codes.
constexpr std::array<char32_t, 32> kLow = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;  // code 127

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters the PC's glyphs stood for as well: beta was drawn as sharp s, mu as micro.
constexpr char32_t kGreekBeta = 0x03B2;
constexpr char32_t kGreekMu = 0x03BC;

// In the enumeration's order; the keypad's 5 is the PC's "centre" key, which only the
// keypad has.
constexpr std::array<std::uint8_t, 24> kScanCodes = {
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134,  // F1-F12
    71, 72, 73, 75, 76, 77, 79, 80, 81, 82, 83,        // Home to Delete
    15,                                                // Shift+Tab
};
static_assert(kScanCodes.size() == static_cast<std::size_t>(PcKey::ShiftTab) + 1);

}  // namespace

// --- The buffer. ---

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

// --- Characters. ---

std::optional<std::uint8_t> Cp437Code(char32_t character) {
    if (character == 0) return std::nullopt;
    if (character == kGreekBeta) return 0xE1;
    if (character == kGreekMu) return 0xE6;
    if (character == kHouse) return 0x7F;
    for (std::size_t i = 1; i < kLow.size(); ++i) {
        if (kLow[i] == character) return static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> CodesForText(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        text::Utf8Character decoded = text::FirstCharacter(utf8.substr(i));
        // A byte that begins no character gives nothing; the next one may.
        if (decoded.length == 0) {
            ++i;
            continue;
        }
        i += decoded.length;
        char32_t character = decoded.value;
        if (character >= 0x20 && character < 0x7F) {
            codes.push_back(static_cast<std::uint8_t>(character));
        } else if (character >= 0x80) {
            if (auto code = Cp437Code(character)) codes.push_back(*code);
        }
    }
    return codes;
}

// --- Keys without a character. ---

std::uint8_t ScanCode(PcKey key) { return kScanCodes[static_cast<std::size_t>(key)]; }

}  // namespace platform::keyboard
