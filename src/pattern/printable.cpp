// A small UTF-8 decoder that escapes whatever is not printable text. The scripted
// machine has its own: the program and a backend share no code but platform.hpp.
#include "pattern/pattern.hpp"

#include <cstdint>

namespace pattern {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte
// does not begin one (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t SequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0u; };
    auto in = [&](std::size_t i, unsigned low, unsigned high) { return byte(i) >= low && byte(i) <= high; };
    unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xc2 && lead <= 0xdf) return in(1, 0x80, 0xbf) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        unsigned low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
        return in(1, low, high) && in(2, 0x80, 0xbf) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        unsigned low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
        return in(1, low, high) && in(2, 0x80, 0xbf) && in(3, 0x80, 0xbf) ? 4 : 0;
    }
    return 0;
}

// Appends the first character of `text` (a UTF-8 sequence or one byte) as shown, and
// returns how many bytes it took.
std::size_t AppendCharacter(std::string_view text, std::string& out) {
    auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = SequenceLength(text);
    if (length == 1 && lead >= 0x20 && lead != 0x7f) {
        out += text[0];
    } else if (length == 1 && (lead == '\t' || lead == '\n' || lead == '\r')) {
        out += lead == '\t' ? "\\t" : lead == '\n' ? "\\n" : "\\r";
    } else if (length == 2 && lead == 0xc2 && static_cast<std::uint8_t>(text[1]) < 0xa0) {
        // U+0080-U+009F: terminals take some of them for ESC sequences.
        auto code = static_cast<std::uint8_t>(text[1]);
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    } else if (length > 1) {
        out.append(text.substr(0, length));
    } else {
        out += "\\x";
        out += kHex[lead >> 4];
        out += kHex[lead & 15];
        return 1;
    }
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) at += AppendCharacter(text.substr(at), out);
    return out;
}

}  // namespace pattern
