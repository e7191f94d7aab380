// Messages as bitmaps of the program's own font, wrapped to the output's width, and how
// long they stand. The font has the ASCII characters only; a message is UTF-8 (a file's
// name, say), so each character is drawn as the nearest glyph the font has.
#include "platform/picture/messages.hpp"

#include <algorithm>

#include "platform/picture/screen.hpp"
#include "platform/text.hpp"

namespace platform::picture::messages {
namespace {

constexpr std::uint32_t kText = 0xFFFFFFFFu;
constexpr std::uint32_t kBox = 0xFF000000u;
constexpr int kPadding = 2;  // font pixels of box around the text
constexpr int kMargin = 2;   // font pixels between the output's corner and the box
constexpr int kLineGap = 2;  // font pixels between two lines

std::span<const std::uint8_t> font;
std::string standing;
std::int64_t endsAt = 0;
bool hintStands = false;
std::string hint;

// U+00C0-U+017F, the Latin-1 letters and Latin Extended-A: the base letter of each, or
// '?' where there is none to fall back on (Æ, ×, ß, Œ, ŋ...).
constexpr std::string_view kLatin =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"  // U+00C0-U+00FF
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKk?LlLlLlL"  // U+0100-U+013F
    "lLlNnNnNnn??OoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz?";  // U+0140-U+017F
constexpr char32_t kLatinFirst = 0xC0;

// Further runs of accented letters, an upper and a lower case in turn: pinyin's, Romanian's
// and Vietnamese's.
struct Run {
    char32_t first, last;
    char upper;
};
constexpr Run kRuns[] = {
    {0x1A0, 0x1A1, 'O'},   {0x1AF, 0x1B0, 'U'},   {0x1CD, 0x1CE, 'A'},   {0x1CF, 0x1D0, 'I'},
    {0x1D1, 0x1D2, 'O'},   {0x1D3, 0x1DC, 'U'},   {0x218, 0x219, 'S'},   {0x21A, 0x21B, 'T'},
    {0x1EA0, 0x1EB7, 'A'}, {0x1EB8, 0x1EC7, 'E'}, {0x1EC8, 0x1ECB, 'I'}, {0x1ECC, 0x1EE3, 'O'},
    {0x1EE4, 0x1EF1, 'U'}, {0x1EF2, 0x1EF9, 'Y'},
};

bool Combining(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool InFont(char32_t c) { return c >= 32 && c < 127 && c < font.size() / 8; }

// The glyph for one character: itself, its base letter, or '?'.
std::uint8_t GlyphFor(char32_t c) {
    char32_t shown = c;
    if (c >= kLatinFirst && c < kLatinFirst + kLatin.size()) {
        shown = static_cast<unsigned char>(kLatin[c - kLatinFirst]);
    } else {
        for (const Run& run : kRuns) {
            if (c >= run.first && c <= run.last) shown = (c - run.first) % 2 ? run.upper - 'A' + 'a' : run.upper;
        }
    }
    return InFont(shown) ? static_cast<std::uint8_t>(shown) : '?';
}

Bitmap Draw(const std::vector<std::vector<std::uint8_t>>& lines, int scale) {
    Bitmap bitmap;
    bitmap.scale = scale;
    std::size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.size());
    const int count = static_cast<int>(lines.size());
    bitmap.width = (8 * static_cast<int>(widest) + 2 * kPadding) * scale;
    bitmap.height = (8 * count + kLineGap * (count - 1) + 2 * kPadding) * scale;
    bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, kBox);
    for (int row = 0; row < count; ++row) {
        const auto& line = lines[static_cast<std::size_t>(row)];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::uint8_t* glyph = font.data() + 8 * line[i];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!(glyph[y] & (1u << x))) continue;  // bit 0 is the left pixel, as the program draws
                    const int left = (kPadding + 8 * static_cast<int>(i) + x) * scale;
                    const int top = (kPadding + (8 + kLineGap) * row + y) * scale;
                    for (int dy = 0; dy < scale; ++dy) {
                        std::uint32_t* pixels = bitmap.pixels.data() + static_cast<std::size_t>(top + dy) * bitmap.width;
                        std::fill(pixels + left, pixels + left + scale, kText);
                    }
                }
            }
        }
    }
    return bitmap;
}

bool FontCanShow() { return font.size() / 8 > '?'; }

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

std::vector<std::uint8_t> Glyphs(std::string_view message) {
    std::vector<std::uint8_t> glyphs;
    glyphs.reserve(message.size());
    for (std::size_t at = 0; at < message.size();) {
        const text::Utf8Character character = text::FirstCharacter(message.substr(at));
        if (character.length == 0) {  // a byte that begins no character
            glyphs.push_back('?');
            ++at;
            continue;
        }
        at += character.length;
        // The accent of a letter written as the letter and a combining mark (as some
        // systems write file names) is the letter already drawn.
        if (Combining(character.value) && !glyphs.empty()) continue;
        glyphs.push_back(GlyphFor(character.value));
    }
    return glyphs;
}

std::vector<std::vector<std::uint8_t>> Lines(std::span<const std::uint8_t> glyphs, std::size_t columns,
                                             std::size_t rows) {
    columns = std::max<std::size_t>(columns, 1);
    rows = std::max<std::size_t>(rows, 1);
    std::vector<std::vector<std::uint8_t>> lines;
    const std::size_t count = glyphs.size();
    std::size_t at = 0;
    for (;;) {
        if (count - at <= columns) {
            lines.emplace_back(glyphs.begin() + at, glyphs.end());
            return lines;
        }
        // The last space on the line or just past it; none: the word is cut at the width.
        std::size_t cut = at + columns;
        while (cut > at && glyphs[cut] != ' ') --cut;
        std::size_t end = at + columns, next = end;
        if (cut > at) {
            for (end = cut; end > at && glyphs[end - 1] == ' ';) --end;
            for (next = cut; next < count && glyphs[next] == ' ';) ++next;
        }
        lines.emplace_back(glyphs.begin() + at, glyphs.begin() + end);
        at = next;
        if (at == count) return lines;
        if (lines.size() == rows) break;
    }
    // More than the rows hold: the last one says that the message goes on.
    std::vector<std::uint8_t>& last = lines.back();
    const std::size_t dots = std::min<std::size_t>(3, columns);
    last.resize(std::min(last.size(), columns - dots));
    last.insert(last.end(), dots, '.');
    return lines;
}

Bitmap Render(std::string_view message, int scale, std::size_t columns, std::size_t rows) {
    if (!FontCanShow() || scale < 1) return Bitmap{};
    const std::vector<std::uint8_t> glyphs = Glyphs(message);
    return Draw(Lines(glyphs, columns, rows), scale);
}

Bitmap RenderFor(std::string_view message, view::Size output) {
    if (!FontCanShow()) return Bitmap{};
    const std::vector<std::uint8_t> glyphs = Glyphs(message);
    const int scale = ScaleFor(output, glyphs.size());
    return Draw(Lines(glyphs, ColumnsFor(output, scale), RowsFor(output, scale)), scale);
}

int ScaleFor(view::Size output, std::size_t characters) {
    const int fitting = output.width / (8 * static_cast<int>(characters) + 2 * kPadding + 2 * kMargin);
    return std::max(1, std::min(output.height / 40 / 8, fitting));
}

std::size_t ColumnsFor(view::Size output, int scale) {
    const int room = output.width / std::max(scale, 1) - 2 * kPadding - 2 * kMargin;
    return static_cast<std::size_t>(std::max(1, room / 8));
}

std::size_t RowsFor(view::Size output, int scale) {
    const int room = output.height / std::max(scale, 1) - 2 * kPadding - 2 * kMargin + kLineGap;
    return static_cast<std::size_t>(std::max(1, room / (8 + kLineGap)));
}

view::Rect Placement(const Bitmap& bitmap) {
    return view::Rect{kMargin * bitmap.scale, kMargin * bitmap.scale, bitmap.width, bitmap.height};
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
