// Code page 437 as Unicode, searched; a key press is rare enough for a scan.
#include "platform/code_page.hpp"

#include <array>

namespace platform {
namespace {

// Codes 1-31 and 127 were glyphs on the PC's screen as well as control codes.
constexpr std::array<char32_t, 32> kLow = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// Held apart because 127 falls between the two tables.
constexpr char32_t kHouse = 0x2302;  // code 127

// The position is the code: entry i stands for 0x80 + i, so entries must not be moved.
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

// Decodes one UTF-8 sequence at `i`, advancing it; nothing for a malformed one.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& i) {
    // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The lead is consumed whatever follows, so the caller's loop moves on even over malformed
    // text.
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
    } else {
        return std::nullopt;
    }
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. C3 A9 gives 3 here, then 3 << 6 | 0x29 = 0xE9.
    char32_t value = lead & (0x3F >> extra);
    for (int n = 0; n < extra; ++n) {
        // The byte that does not fit is left unread and becomes the next lead: C3 41 loses the C3
        // but still yields 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (byte(i++) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as E0 81 81, which decodes to 0x41 but needs at least 0x800, as
    // well as surrogates and values past the Unicode range.
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

}  // namespace

// Printable ASCII is in neither table and gives nothing here; CodesForText handles it before
// calling.
std::optional<std::uint8_t> Cp437Code(char32_t character) {
    if (character == 0) return std::nullopt;
    if (character == kGreekBeta) return 0xE1;
    if (character == kGreekMu) return 0xE6;
    if (character == kHouse) return 0x7F;
    // Starts at 1 because entry 0 is only a filler.
    for (std::size_t i = 1; i < kLow.size(); ++i) {
        if (kLow[i] == character) return static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        // U+00E9 is entry 2, so its code is 0x82.
        if (kHigh[i] == character) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> CodesForText(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::optional<char32_t> character = NextCharacter(utf8, i);
        // Malformed bytes are dropped and the rest of the text is still converted.
        if (!character) continue;
        if (*character >= 0x20 && *character < 0x7F) {
            codes.push_back(static_cast<std::uint8_t>(*character));
        } else if (*character >= 0x80) {
            // Characters without a code are dropped. Control characters and 0x7F reach neither
            // branch, yet codes below 32 can still come out through their glyphs: U+2665 gives 3.
            if (auto code = Cp437Code(*character)) codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace platform
