// Messages as bitmaps of the program's own font, and how long they stand.
#include "platform/picture/messages.hpp"

#include <algorithm>

#include "platform/picture/screen.hpp"

namespace platform::picture::messages {
namespace {

constexpr std::uint32_t kText = 0xFFFFFFFFu;
constexpr std::uint32_t kBox = 0xFF000000u;
constexpr int kPadding = 2;  // font pixels of box around the text
constexpr int kMargin = 2;   // font pixels between the output's corner and the box

std::span<const std::uint8_t> font;
std::string standing;
std::int64_t endsAt = 0;
bool hintStands = false;
std::string hint;

int Glyph(unsigned char byte) {
    const std::size_t glyphs = font.size() / 8;
    return byte >= 32 && byte != 127 && byte < glyphs ? byte : '?';
}

}  // namespace

void SetFont(std::span<const std::uint8_t> glyphs) { font = glyphs; }

void Show(std::string_view message, std::int64_t nowMs) {
    if (font.empty()) return;
    standing = message;
    endsAt = nowMs + kMessageMilliseconds;
    screen::RequestRepaint();
}

bool Expire(std::int64_t nowMs) {
    if (standing.empty() || nowMs < endsAt) return false;
    standing.clear();
    screen::RequestRepaint();
    return true;
}

bool Withdraw(std::string_view message) {
    if (standing.empty() || standing != message) return false;
    standing.clear();
    screen::RequestRepaint();
    return true;
}

std::string_view Standing() { return standing; }

Bitmap Render(std::string_view message, int scale) {
    Bitmap bitmap;
    if (font.size() / 8 <= '?' || scale < 1) return bitmap;
    const int columns = 8 * static_cast<int>(message.size()) + 2 * kPadding;
    const int rows = 8 + 2 * kPadding;
    bitmap.width = columns * scale;
    bitmap.height = rows * scale;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, kBox);
    for (std::size_t i = 0; i < message.size(); ++i) {
        const std::uint8_t* glyph = font.data() + 8 * Glyph(static_cast<unsigned char>(message[i]));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (!(glyph[y] & (1u << x))) continue;  // bit 0 is the left pixel, as the program draws
                const int left = (kPadding + 8 * static_cast<int>(i) + x) * scale;
                const int top = (kPadding + y) * scale;
                for (int dy = 0; dy < scale; ++dy) {
                    std::uint32_t* row = bitmap.pixels.data() + static_cast<std::size_t>(top + dy) * bitmap.width;
                    std::fill(row + left, row + left + scale, kText);
                }
            }
        }
    }
    return bitmap;
}

int ScaleFor(view::Size output, std::size_t characters) {
    const int fitting = output.width / (8 * static_cast<int>(characters) + 2 * kPadding + 2 * kMargin);
    return std::max(1, std::min(output.height / 40 / 8, fitting));
}

view::Rect Placement(const Bitmap& bitmap, int scale) {
    return view::Rect{kMargin * scale, kMargin * scale, bitmap.width, bitmap.height};
}


void StartHint(std::string_view words, std::int64_t nowMs) {
    hintStands = true;
    hint = words;
    Show(hint, nowMs);
}

bool EndStartHint() {
    if (!hintStands) return false;
    hintStands = false;
    Withdraw(hint);
    return true;
}

bool HintStands() { return hintStands; }

}  // namespace platform::picture::messages
