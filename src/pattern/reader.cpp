// ReadPattern: the file's lines, the format they show, then that format's reader. Every
// number is checked against a bound as its digits arrive and the box as cells arrive, so
// nothing a file says can overflow or make the reader hold more than the field.
#include <algorithm>
#include <cstdint>

#include "pattern/pattern.hpp"

#include "platform/platform.hpp"

namespace pattern {
namespace {

// The same bound serves coordinates, RLE run counts and the header's width and height. Sums of a
// few such values stay far inside long long, and cells placed from them fit the int fields of
// Cell.
constexpr long long kMaxCoordinate = 1'000'000;

// Text is a view into the bytes given to ReadPattern, so a Line must not outlive them.
struct Line {
    std::string_view Text;  // without CR, trailing spaces and tabs
    int Number;             // 1-based
};

std::vector<Line> SplitLines(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
    // The mark has to go before any line is looked at, since the formats are told apart by the
    // first characters of a line and "#Life 1.06" is compared whole.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    std::vector<Line> lines;
    int number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(at, end - at);
        at = end + 1;
        ++number;
        // The CR goes first because it would hide the blanks before it: "ab \r" becomes "ab " here
        // and "ab" below. Later code relies on this trimming when it compares a line's tail
        // exactly, as with "23/3".
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        lines.push_back({text, number});
    }
    return lines;
}

// The character is passed on as a single byte. This agrees with the column numbers in the
// messages, which count bytes too.
std::string Shown(char c) {
    std::string shown = "'";
    shown += platform::Printable(std::string_view(&c, 1));
    return shown += "'";
}

// Where a refusal is said: the file, and the line when there is one.
struct Refusal {
    // Already printable when stored: ReadPattern converts the file name once, so At and Whole can
    // join it in as it is.
    std::string File;
    std::string At(int line, const std::string& what) const { return File + ":" + std::to_string(line) + ": " + what; }
    std::string Whole(const std::string& what) const { return File + ": " + what; }
};

// The box of the cells so far; refuses the cell that would make it too large.
class BoxTracker {
public:
    // An empty `cells` marks the first cell, which sets all four edges. The vector must therefore
    // start empty and be filled only through this method. The edges are widened before the test,
    // so after a refusal the tracker no longer matches `cells`, and the callers return at once.
    // With X from -5, a cell at 312 makes the width 318 and fits, while one at 313 makes 319 and
    // is refused.
    std::optional<std::string> Add(long long x, long long y, std::vector<Cell>& cells) {
        if (cells.empty()) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
        } else {
            minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
            minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
        }
        if (maxX_ - minX_ + 1 > kMaxWidth) {
            return "the pattern is " + std::to_string(maxX_ - minX_ + 1) + " cells wide, wider than the " +
                   std::to_string(kMaxWidth) + " the field holds";
        }
        if (maxY_ - minY_ + 1 > kMaxHeight) {
            return "the pattern is " + std::to_string(maxY_ - minY_ + 1) + " cells tall, taller than the " +
                   std::to_string(kMaxHeight) + " the field holds";
        }
        cells.push_back({static_cast<int>(x), static_cast<int>(y)});
        return std::nullopt;
    }
    // Cells moved to the box's corner, sorted row by row, each once.
    void Finish(Pattern& pattern) const {
        // Call this once, after the last Add and with at least one cell, since an empty tracker
        // would report a box of 1 x 1. Cells (-1, 0) and (3, -2) have their corner at (-1, -2), so
        // they become (0, 2) and (4, 0) in a box 5 wide and 3 tall, with (4, 0) sorted first.
        for (Cell& c : pattern.Cells) c = {static_cast<int>(c.X - minX_), static_cast<int>(c.Y - minY_)};
        std::sort(pattern.Cells.begin(), pattern.Cells.end(),
                  [](const Cell& a, const Cell& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
        // std::unique drops only equal neighbours, so the sort has to come before it. Duplicates
        // arise from repeated Life 1.06 lines or overlapping Life 1.05 blocks.
        pattern.Cells.erase(std::unique(pattern.Cells.begin(), pattern.Cells.end()), pattern.Cells.end());
        pattern.Width = static_cast<int>(maxX_ - minX_ + 1);
        pattern.Height = static_cast<int>(maxY_ - minY_ + 1);
    }

private:
    long long minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits at `at`, stopping once past `limit` (the value then exceeds it).
long long ReadDigits(std::string_view text, std::size_t& at, long long limit) {
    long long value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        // Past the limit the digits are still consumed but no longer added, so `at` ends behind
        // the whole number and the value never exceeds 10 * limit + 9. With a limit of 1,000,000,
        // "12345678" yields 1234567: enough to show it is too large, but not the number written.
        if (value <= limit) value = value * 10 + (text[at] - '0');
        ++at;
    }
    return value;
}

void SkipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// Malformed and Beyond are kept apart so that the callers can give each its own message.
enum class Pair { Read, Malformed, Beyond };

// "x y" from `at` to the line's end: two signed decimal integers apart by blanks, each
// within +-1,000,000. Beyond is said as soon as a number passes the bound.
Pair ReadPair(std::string_view text, std::size_t at, long long (&value)[2]) {
    for (int k = 0; k < 2; ++k) {
        SkipBlanks(text, at);
        // Only the second number needs a blank before it. "3-4" is therefore malformed, while
        // "#P-3 2", read from just behind the P, gives -3 and 2.
        const bool separated = k == 0 || (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t'));
        if (!separated) return Pair::Malformed;
        bool negative = at < text.size() && text[at] == '-';
        if (negative || (at < text.size() && text[at] == '+')) ++at;
        // A sign must be followed directly by a digit, so "-" alone and "- 5" are malformed.
        if (at == text.size() || !IsDigit(text[at])) return Pair::Malformed;
        value[k] = ReadDigits(text, at, kMaxCoordinate);
        // The test comes before the sign is applied, so one comparison covers both directions:
        // -1,000,000 is accepted and -1,000,001 is not.
        if (value[k] > kMaxCoordinate) return Pair::Beyond;
        if (negative) value[k] = -value[k];
    }
    SkipBlanks(text, at);
    // Anything left after the second number, as in "1 2 3", makes the pair malformed.
    return at == text.size() ? Pair::Read : Pair::Malformed;
}

constexpr std::string_view kBeyond = "a coordinate lies beyond +-1,000,000";

// --- Life 1.06: one live cell a line. ---

std::optional<std::string> ReadLife106(const std::vector<Line>& lines, std::size_t first, const Refusal& refuse,
                                       Pattern& pattern) {
    // `first` is the index of the "#Life 1.06" line, so reading starts on the line after it.
    BoxTracker box;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        std::string_view text = lines[i].Text;
        if (text.empty() || text[0] == '#') continue;
        long long value[2] = {0, 0};
        switch (ReadPair(text, 0, value)) {
        case Pair::Read:
            break;
        case Pair::Malformed:
            return refuse.At(lines[i].Number,
                             "expected two integers \"x y\", got \"" + platform::Printable(text.substr(0, 80)) + "\"");
        case Pair::Beyond:
            return refuse.At(lines[i].Number, std::string(kBeyond));
        }
        // The line named is the one whose cell first made the box too large, which need not be the
        // cell farthest out.
        if (auto error = box.Add(value[0], value[1], pattern.Cells)) return refuse.At(lines[i].Number, *error);
    }
    // Reached with no cell when the file holds only blank and '#' lines. Finish must not run then.
    if (pattern.Cells.empty()) return refuse.Whole("no live cell");
    box.Finish(pattern);
    return std::nullopt;
}

// --- Life 1.05: blocks of '.' and '*' rows, each placed by a "#P X Y" line. ---

std::optional<std::string> ReadLife105(const std::vector<Line>& lines, std::size_t first, const Refusal& refuse,
                                       Pattern& pattern) {
    BoxTracker box;
    // Rows that come before any "#P" line are placed from (0, 0).
    long long left = 0, row = 0;  // where the next row starts
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        std::string_view text = lines[i].Text;
        const int number = lines[i].Number;
        // A blank line does not move `row` here, unlike in plaintext: an empty row inside a block
        // has to be written with at least one '.'.
        if (text.empty()) continue;
        if (text.starts_with("#P")) {
            long long corner[2] = {0, 0};
            switch (ReadPair(text, 2, corner)) {
            case Pair::Read:
                break;
            case Pair::Malformed:
                return refuse.At(number, "expected \"#P X Y\" (two integers), got \"" +
                                             platform::Printable(text.substr(0, 80)) + "\"");
            case Pair::Beyond:
                return refuse.At(number, std::string(kBeyond));
            }
            // After "#P -2 3" the row "*.*" gives cells (-2, 3) and (0, 3), and the next row of
            // the block lies at Y = 4.
            left = corner[0], row = corner[1];
            continue;
        }
        if (text.starts_with("#R")) {
            // The rule is written survival/birth here, so Life's is 23/3 and nothing else.
            std::size_t at = 2;
            SkipBlanks(text, at);
            if (text.substr(at) != "23/3") {
                return refuse.At(number, "the rule \"" + platform::Printable(text.substr(at, 80)) +
                                             "\" is not Life's (23/3)");
            }
            continue;
        }
        if (text[0] == '#') continue;  // #D, #N (Life's own rule) and any other
        for (std::size_t x = 0; x < text.size(); ++x) {
            if (text[x] == '*') {
                // Only live cells reach the box, so '.' padding never counts towards its size. The
                // sum stays small enough for an int, as `left` is at most 1,000,000 and a line is
                // no longer than the 1 MiB file.
                if (auto error = box.Add(left + static_cast<long long>(x), row, pattern.Cells)) {
                    return refuse.At(number, *error);
                }
            } else if (text[x] != '.') {
                return refuse.At(number, "unexpected " + Shown(text[x]) + " in column " + std::to_string(x + 1) +
                                             " of a Life 1.05 row (only '.' and '*')");
            }
        }
        ++row;
    }
    if (pattern.Cells.empty()) return refuse.Whole("no live cell");
    box.Finish(pattern);
    return std::nullopt;
}

// --- Plaintext: rows of '.' and 'O' (or '*'). ---

std::optional<std::string> ReadPlaintext(const std::vector<Line>& lines, std::size_t first, const Refusal& refuse,
                                         Pattern& pattern) {
    BoxTracker box;
    long long row = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = lines[i].Text;
        if (!text.empty() && text[0] == '!') {
            constexpr std::string_view kName = "!Name:";
            // Once a name is held, a later "!Name:" line is skipped like any other '!' line.
            if (text.substr(0, kName.size()) == kName && pattern.Name.empty()) {
                std::string_view name = text.substr(kName.size());
                while (!name.empty() && name[0] == ' ') name.remove_prefix(1);
                pattern.Name = platform::Printable(name);
            }
            continue;
        }
        // From `first` on, a blank line is an empty row and falls through to ++row: "O", a blank
        // line and "O" give a pattern 3 tall. A '!' line between rows never gets this far and
        // takes up no row.
        if (i < first) continue;  // blank lines before the first row
        for (std::size_t x = 0; x < text.size(); ++x) {
            if (text[x] == 'O' || text[x] == '*') {
                if (auto error = box.Add(static_cast<long long>(x), row, pattern.Cells)) {
                    return refuse.At(lines[i].Number, *error);
                }
            } else if (text[x] != '.') {
                return refuse.At(lines[i].Number, "unexpected " + Shown(text[x]) + " in column " +
                                                      std::to_string(x + 1) + " of a plaintext row (only '.', 'O' "
                                                      "and '*')");
            }
        }
        ++row;
    }
    if (pattern.Cells.empty()) return refuse.Whole("no live cell");
    box.Finish(pattern);
    return std::nullopt;
}

// --- RLE: # lines, the header, then the run-length body up to '!'. ---

// "x = W, y = H[, rule = R]"; the header's fault otherwise.
std::optional<std::string> ReadHeader(std::string_view text, long long& width, long long& height) {
    // `expect` and `number` share this position. Each skips blanks first and moves past its item
    // only when it is there, so the chain of && below reads the header strictly from left to
    // right.
    std::size_t at = 0;
    auto expect = [&](char c) {
        SkipBlanks(text, at);
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    auto number = [&](long long& value) {
        SkipBlanks(text, at);
        if (at == text.size() || !IsDigit(text[at])) return false;
        value = ReadDigits(text, at, kMaxCoordinate);
        return true;
    };
    const std::string bad = "expected the header \"x = W, y = H\" (and \", rule = B3/S23\"), got \"" +
                            platform::Printable(text.substr(0, 80)) + "\"";
    if (!expect('x') || !expect('=') || !number(width) || !expect(',') || !expect('y') || !expect('=') ||
        !number(height)) {
        return bad;
    }
    // A size too large is said unless the header names a rule that is not Life's: a file
    // for another rule is refused for that, whatever its size.
    std::optional<std::string> tooLarge;
    if (width > kMaxWidth || height > kMaxHeight) {
        // Each size is capped for the message because ReadDigits does not keep the true value of a
        // number past its limit: 12345678 would otherwise be shown as 1234567.
        tooLarge = "the header's size " + std::to_string(std::min(width, kMaxCoordinate)) + " x " +
                   std::to_string(std::min(height, kMaxCoordinate)) + " is larger than the field's " +
                   std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight);
    }
    // From here on a fault in the rest of the line is reported as the size when that is too large,
    // and as a bad header otherwise.
    const std::string malformed = tooLarge.value_or(bad);
    SkipBlanks(text, at);
    if (at == text.size()) return tooLarge;
    if (!expect(',')) return malformed;
    SkipBlanks(text, at);
    if (text.substr(at, 4) != "rule") return malformed;
    at += 4;
    if (!expect('=')) return malformed;
    SkipBlanks(text, at);
    // Everything up to the line's end counts as the rule, so any text after it makes the
    // comparison fail. Upper-casing the copy lets "b3/s23" pass, while the message quotes the
    // file's own spelling.
    std::string rule(text.substr(at));
    for (char& c : rule) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (rule != "B3/S23" && rule != "23/3") {
        return "the rule \"" + platform::Printable(text.substr(at, 80)) + "\" is not Life's (B3/S23 or 23/3)";
    }
    // The rule is Life's by now, so the size is the only fault that can remain; a header without
    // one returns nullopt.
    return tooLarge;
}

std::optional<std::string> ReadRle(const std::vector<Line>& lines, std::size_t header, const Refusal& refuse,
                                   Pattern& pattern) {
    // Lines above the header are blank or start with '#', because ReadPattern picked the first
    // line that is neither.
    for (std::size_t i = 0; i < header; ++i) {
        std::string_view text = lines[i].Text;
        if (text.substr(0, 2) == "#N" && pattern.Name.empty()) {
            std::string_view name = text.substr(2);
            while (!name.empty() && name[0] == ' ') name.remove_prefix(1);
            pattern.Name = platform::Printable(name);
        }
    }
    long long width = 0, height = 0;
    // Past this line `width` is at most 318 and `height` at most 188, which the run loop below
    // relies on.
    if (auto error = ReadHeader(lines[header].Text, width, height)) return refuse.At(lines[header].Number, *error);

    BoxTracker box;
    // The next cell. Kept exact for messages: a count is at most a million and a file of at
    // most 1 MiB holds fewer than a million counts, so neither can come near overflowing.
    long long x = 0, y = 0;
    // It is declared outside both loops so that a count survives a line break: "3" on one line and
    // "o" on the next make a run of three.
    std::optional<long long> pending;  // a count read whose tag has not come yet
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        std::string_view text = lines[i].Text;
        const int number = lines[i].Number;
        // The loop header has no step: each branch moves `at` itself, and a new branch must do so
        // too or the loop never ends.
        for (std::size_t at = 0; at < text.size();) {
            char c = text[at];
            if (c == ' ' || c == '\t') {
                ++at;
                continue;
            }
            if (IsDigit(c)) {
                // ReadDigits takes adjoining digits together, so this happens only when blanks or
                // a line break part two counts, as in "1 2o".
                if (pending) return refuse.At(number, "a run count followed by another count, not by its tag");
                pending = ReadDigits(text, at, kMaxCoordinate);
                if (*pending > kMaxCoordinate) return refuse.At(number, "a run count larger than 1,000,000");
                continue;  // its tag may follow blanks or be on a later line
            }
            // A tag with no count before it is a run of one.
            const long long count = pending.value_or(1);
            pending.reset();
            ++at;
            if (c == 'b') {
                // Dead cells may run past the header's width without complaint; only a live cell
                // out there is refused.
                x += count;
            } else if (c == 'o') {
                // The whole run is tested before any cell is added, so a count of a million is
                // refused here and does not loop. The column named is the first one outside: with
                // width 3, x = 1 and a count of 5, it is max(2, 4) = 4. When the row itself is
                // outside, it is the first cell of the run.
                if (y >= height || x + count > width) {
                    long long column = y >= height ? x + 1 : std::max(x + 1, width + 1);
                    return refuse.At(number, "a live cell at column " + std::to_string(column) + ", row " +
                                                 std::to_string(y + 1) + ", outside the header's " +
                                                 std::to_string(width) + " x " + std::to_string(height));
                }
                for (long long k = 0; k < count; ++k) {
                    // The header check already keeps these cells within the field's size. The
                    // tracker is needed for Finish, which cuts the pattern down to its live cells
                    // even where the header states a larger box.
                    if (auto error = box.Add(x + k, y, pattern.Cells)) return refuse.At(number, *error);
                }
                x += count;
            } else if (c == '$') {
                // "3$" ends the current row and leaves two empty ones, since y moves by the full
                // count.
                y += count;
                x = 0;
            } else if (c == '!') {
                // The return below leaves everything after the '!' unread, so trailing notes in
                // the file do no harm.
                if (pattern.Cells.empty()) return refuse.Whole("no live cell");
                box.Finish(pattern);
                return std::nullopt;
            } else {
                return refuse.At(number, "unexpected " + Shown(c) + " in the RLE body (only counts, 'b', 'o', '$' "
                                                                     "and '!')");
            }
        }
    }
    // The lines ran out before a '!', possibly with a count still pending. Cells read so far are
    // discarded by ReadPattern.
    return refuse.At(lines.empty() ? 1 : lines.back().Number, "the RLE body does not end with '!'");
}

// This judges only the first row, to recognise the format. ReadPlaintext checks the later rows and
// names the line and column of a wrong character.
bool IsPlaintextRow(std::string_view text) {
    return !text.empty() && text.find_first_not_of(".O*") == std::string_view::npos;
}

}  // namespace

// The steps are a size check, the split into lines, a search for the lines that reveal the format,
// and one call to that format's reader. The tests run in a fixed order and the first that matches
// decides: a fault found by the chosen reader is final, and no other format is tried.
ReadResult ReadPattern(std::string_view bytes, std::string_view fileName) {
    ReadResult result;
    Refusal refuse{platform::Printable(fileName)};
    // The size is checked before the split, so the list of lines stays bounded, and the readers'
    // sums rely on the same limit.
    if (bytes.size() > kMaxFileBytes) {
        result.Error = refuse.Whole("larger than 1 MiB (1,048,576 bytes), not read");
        return result;
    }
    const std::vector<Line> lines = SplitLines(bytes);
    // Gives the index of the first non-blank line that `holds` accepts, or lines.size() when there
    // is none, so each result is compared with the size before use. Blank lines are passed over
    // before `holds` is called, which is why the lambdas may read t[0].
    auto firstWhere = [&](auto&& holds) {
        std::size_t i = 0;
        while (i < lines.size() && (lines[i].Text.empty() || !holds(lines[i].Text))) ++i;
        return i;
    };
    const std::size_t first = firstWhere([](std::string_view) { return true; });
    const std::size_t header = firstWhere([](std::string_view t) { return t[0] != '#'; });
    const std::size_t row = firstWhere([](std::string_view t) { return t[0] != '!'; });

    if (first < lines.size() && lines[first].Text == "#Life 1.06") {
        result.Error = ReadLife106(lines, first, refuse, result.Read);
    } else if (first < lines.size() && lines[first].Text == "#Life 1.05") {
        result.Error = ReadLife105(lines, first, refuse, result.Read);
    } else if (header < lines.size() &&
               lines[header].Text.substr(lines[header].Text.find_first_not_of(" \t")).starts_with('x')) {
        // A leading 'x' is enough to settle on RLE, so a damaged header is reported as such with
        // its line, not as an unknown file.
        result.Error = ReadRle(lines, header, refuse, result.Read);
    } else if (row < lines.size() && IsPlaintextRow(lines[row].Text)) {
        result.Error = ReadPlaintext(lines, row, refuse, result.Read);
    } else {
        result.Error = refuse.Whole(
            "not a pattern file: expected RLE (a line `x = ..., y = ...`), plaintext (rows of `.` and `O`), "
            "`#Life 1.05` or `#Life 1.06`");
    }
    // A reader may fail after storing a name and some cells. Clearing them means a result with an
    // Error never carries half a pattern.
    if (result.Error) result.Read = {};
    return result;
}

}  // namespace pattern
