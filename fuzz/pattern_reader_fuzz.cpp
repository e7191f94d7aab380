// The pattern reader alone. Every input either reads as a pattern whose cells lie in a
// tight box the field holds, each once and row by row, and come back the same through
// the writer; or it is refused with one short line that names the file and can be shown
// on a terminal as it is, and gives no cells.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pattern/pattern.hpp"
#include "platform/text.hpp"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view detail) {
    std::fprintf(stderr, "pattern reader: %s: %s\n", what.c_str(), platform::Printable(detail.substr(0, 400)).c_str());
    std::abort();
}

void Check(bool holds, const std::string& what, std::string_view detail = {}) {
    if (!holds) Fail(what, detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pattern::ReadResult result = pattern::ReadPattern(bytes, "fuzz.rle");
    if (result.Error) {
        const std::string& message = *result.Error;
        Check(message.compare(0, 9, "fuzz.rle:") == 0, "the message does not name the file", message);
        Check(message.find('\n') == std::string::npos && message.size() < 512, "the message is not one short line",
              message);
        Check(platform::text::IsShowable(message), "the message holds bytes a terminal would act on", message);
        Check(result.Read.Cells.empty(), "a refused pattern has cells", message);
        return 0;
    }
    const pattern::Pattern& p = result.Read;
    Check(p.Width >= 1 && p.Width <= pattern::kMaxWidth && p.Height >= 1 && p.Height <= pattern::kMaxHeight,
          "the box is empty or larger than the field", bytes);
    Check(!p.Cells.empty(), "a pattern without a live cell", bytes);
    bool left = false, top = false, right = false, bottom = false;
    for (std::size_t i = 0; i < p.Cells.size(); ++i) {
        const pattern::Cell& c = p.Cells[i];
        Check(c.X >= 0 && c.X < p.Width && c.Y >= 0 && c.Y < p.Height, "a cell outside the box", bytes);
        if (i > 0) {
            const pattern::Cell& b = p.Cells[i - 1];
            Check(b.Y < c.Y || (b.Y == c.Y && b.X < c.X), "cells out of order or repeated", bytes);
        }
        left |= c.X == 0, top |= c.Y == 0, right |= c.X == p.Width - 1, bottom |= c.Y == p.Height - 1;
    }
    Check(left && top && right && bottom, "the box is not the cells' smallest", bytes);

    std::string written = pattern::WriteRle(p.Cells, p.Name);
    pattern::ReadResult back = pattern::ReadPattern(written, "fuzz.rle");
    if (back.Error) Fail("the pattern written back does not read", *back.Error + "\n" + written);
    Check(back.Read.Cells == p.Cells && back.Read.Width == p.Width && back.Read.Height == p.Height,
          "the pattern written back reads as other cells", written);
    return 0;
}
