// WriteRle: the cells' box, then each row as runs, empty rows folded into the count
// before '$', and no line longer than 70 characters.
#include <algorithm>
#include <climits>

#include "pattern/pattern.hpp"

namespace pattern {
namespace {

constexpr std::size_t kLineLimit = 70;

// Appends items, breaking the line before one that would pass the limit.
class Body {
public:
    explicit Body(std::string& out) : out_(out) {}
    void Item(long long count, char tag) {
        // A count of 1 is left out, since a bare tag already means one.
        std::string item = count > 1 ? std::to_string(count) : std::string();
        item += tag;
        // Breaks fall only between items, because ReadRle refuses a count parted from its tag by a
        // line end. An item of 3 characters still fits after 67, not after 68.
        if (lineLength_ + item.size() > kLineLimit) {
            out_ += '\n';
            lineLength_ = 0;
        }
        out_ += item;
        lineLength_ += item.size();
    }

private:
    std::string& out_;
    std::size_t lineLength_ = 0;
};

}  // namespace

std::string WriteRle(std::vector<Cell> cells, std::string_view name, std::string_view comment) {
    std::string out;
    if (!name.empty()) out += "#N " + std::string(name) + "\n";
    if (!comment.empty()) out += "#C " + std::string(comment) + "\n";
    if (cells.empty()) return out + "x = 0, y = 0, rule = B3/S23\n!\n";

    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    int minX = INT_MAX, maxX = INT_MIN;
    // The sort puts the lowest and highest row at the two ends, but the columns need a scan.
    for (const Cell& c : cells) minX = std::min(minX, c.X), maxX = std::max(maxX, c.X);
    const int minY = cells.front().Y, maxY = cells.back().Y;
    // Widened before subtracting, since the distance between two ints may not fit an int.
    out += "x = " + std::to_string(static_cast<long long>(maxX) - minX + 1) +
           ", y = " + std::to_string(static_cast<long long>(maxY) - minY + 1) + ", rule = B3/S23\n";

    Body body(out);
    long long row = minY, column = minX;  // where the next item starts
    // Cells (0,0), (1,0), (3,0) and (0,2) come out as "2obo2$o!".
    for (std::size_t i = 0; i < cells.size();) {
        if (cells[i].Y != row) {
            body.Item(cells[i].Y - row, '$');
            row = cells[i].Y;
            column = minX;
        }
        // Only gaps before a live cell are written; dead cells after a row's last one are left
        // out.
        if (cells[i].X > column) body.Item(cells[i].X - column, 'b');
        // `end` stops one past the run, at a gap, a new row or the end of the cells.
        std::size_t end = i + 1;
        while (end < cells.size() && cells[end].Y == row && cells[end].X == cells[end - 1].X + 1) ++end;
        body.Item(static_cast<long long>(end - i), 'o');
        column = cells[end - 1].X + 1LL;
        i = end;
    }
    body.Item(1, '!');
    out += '\n';
    return out;
}

}  // namespace pattern
