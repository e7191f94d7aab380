// One table lookup per pixel: the 256 colours are scaled to 8 bits once per picture.
#include "platform/web/rgba_picture.hpp"

#include <cstring>

namespace platform::web {

void ExpandToRgba(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac, std::uint8_t* rgba) {
    std::array<std::array<std::uint8_t, 4>, 256> table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {machine::ScaleDacTo8Bit(dac[i].red), machine::ScaleDacTo8Bit(dac[i].green),
                    machine::ScaleDacTo8Bit(dac[i].blue), 255};
    }
    for (std::size_t i = 0; i < kScreenBytes; ++i) std::memcpy(rgba + 4 * i, table[screen[i]].data(), 4);
}

}  // namespace platform::web
