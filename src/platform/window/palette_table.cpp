// DAC to ARGB: pure, so the 6-bit to 8-bit scale can be checked without a window.
#include "platform/window/palette_table.hpp"

#include "platform/platform.hpp"

namespace platform::window {

PaletteTable BuildPaletteTable(const std::array<machine::Rgb, 256>& dac) {
    PaletteTable table{};
    for (std::size_t i = 0; i < dac.size(); ++i) {
        // Alpha is fixed at 0xFF, so each entry is opaque: scaled red 0x12, green 0x34 and blue
        // 0x56 give 0xFF123456.
        table[i] = 0xFF000000u | std::uint32_t{machine::ScaleDacTo8Bit(dac[i].red)} << 16 |
                   std::uint32_t{machine::ScaleDacTo8Bit(dac[i].green)} << 8 |
                   machine::ScaleDacTo8Bit(dac[i].blue);
    }
    return table;
}

// A screen byte is a table index, and with 256 entries no byte value can fall outside it.
void ExpandScreen(const std::uint8_t* screen, const PaletteTable& table, void* pixels, int pitchBytes) {
    auto* row = static_cast<std::uint8_t*>(pixels);
    // The pitch counts bytes, so the row pointer does too; padding after a row's pixels is stepped
    // over unwritten.
    for (int y = 0; y < kScreenHeight; ++y, row += pitchBytes) {
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        const std::uint8_t* in = screen + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) out[x] = table[in[x]];
    }
}

}  // namespace platform::window
