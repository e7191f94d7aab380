// The one UTF-8 decoder, and Printable and its kin, which escape with it whatever is not
// printable text; and the system's words for errors, which natively are the C library's.
#include "platform/text.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// U+202A-U+202E and U+2066-U+2069 (E2 80 AA-AE, E2 81 A6-A9), which reorder the text
// around them on the terminal.
bool BidiControl(std::string_view sequence) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(sequence[i]); };
    if (byte(0) != 0xe2) return false;
    return (byte(1) == 0x80 && byte(2) >= 0xaa && byte(2) <= 0xae) ||
           (byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9);
}

// Appends the first character of `text` (a UTF-8 sequence or one byte) as shown, and
// returns how many bytes it took.
std::size_t AppendCharacter(std::string_view text, std::string& out) {
    auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = text::FirstCharacter(text).length;
    if (length == 1 && lead == '\\') {
        out += "\\\\";
    } else if (length == 1 && lead >= 0x20 && lead != 0x7f) {
        out += text[0];
    } else if (length == 1 && (lead == '\t' || lead == '\n' || lead == '\r')) {
        out += lead == '\t' ? "\\t" : lead == '\n' ? "\\n" : "\\r";
    } else if (length == 2 && lead == 0xc2 && static_cast<std::uint8_t>(text[1]) < 0xa0) {
        // U+0080-U+009F: terminals take some of them for ESC sequences.
        auto code = static_cast<std::uint8_t>(text[1]);
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    } else if (length == 3 && BidiControl(text)) {
        auto code = (static_cast<unsigned>(text[1] & 0x3f) << 6) | static_cast<unsigned>(text[2] & 0x3f);
        out += "\\u20";
        out += kHex[(code >> 4) & 15];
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

namespace text {

Utf8Character FirstCharacter(std::string_view text) {
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0u; };
    auto in = [&](std::size_t i, unsigned low, unsigned high) { return byte(i) >= low && byte(i) <= high; };
    if (text.empty()) return {};
    unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = in(1, 0x80, 0xbf) ? 2 : 0;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        unsigned low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
        length = in(1, low, high) && in(2, 0x80, 0xbf) ? 3 : 0;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        unsigned low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
        length = in(1, low, high) && in(2, 0x80, 0xbf) && in(3, 0x80, 0xbf) ? 4 : 0;
    }
    if (length == 0) return {};
    // The lead keeps 5, 4 or 3 bits of the value; each byte after it, 6.
    char32_t value = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) value = value << 6 | (byte(i) & 0x3f);
    return {value, length};
}

bool IsShowable(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::string shown;
        std::size_t length = AppendCharacter(text.substr(at), shown);
        if (shown != text.substr(at, length) && text[at] != '\\') return false;
        at += length;
    }
    return true;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = FirstCharacter(text.substr(at)).length;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string SystemReason(int error) {
#ifdef __EMSCRIPTEN__
    // Where this C library's words differ from those of the native builds, for the errors
    // that opening, reading and writing a file can give.
    switch (error) {
    case EIO: return "Input/output error";
    case ENOMEM: return "Cannot allocate memory";
    case EBUSY: return "Device or resource busy";
    case EXDEV: return "Invalid cross-device link";
    case EMFILE: return "Too many open files";
    case ESPIPE: return "Illegal seek";
    case ENAMETOOLONG: return "File name too long";
    case ELOOP: return "Too many levels of symbolic links";
    case EDQUOT: return "Disk quota exceeded";
    case EOVERFLOW: return "Value too large for defined data type";
    case EOPNOTSUPP: return "Operation not supported";
    case ETIMEDOUT: return "Connection timed out";
    case EILSEQ: return "Invalid or incomplete multibyte or wide character";
    case ENOTTY: return "Inappropriate ioctl for device";
    default: break;
    }
#endif
    return std::strerror(error);
}

std::string Quoted(std::string_view word, std::size_t shown) {
    std::string out(1, '"');
    std::size_t at = 0;
    for (std::size_t characters = 0; at < word.size() && characters < shown; ++characters) {
        at += AppendCharacter(word.substr(at), out);
    }
    out += '"';
    if (at < word.size()) out += "...";
    return out;
}

}  // namespace text
}  // namespace platform
