// The files a script asks for: raw byte dumps and a PNG picture of the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.hpp"

namespace platform::script::dumps {

// Each returns the reason the file could not be written, if it could not; the file is
// written as files::WriteFile writes (complete or as it was).
std::optional<std::string> WriteRawFile(std::string_view path, const std::uint8_t* bytes, std::size_t size);

// Text as it is (a saved pattern).
std::optional<std::string> WriteTextFile(std::string_view path, std::string_view text);

// 320 x 200 pixels of screen memory, 8-bit RGB through the 6-bit DAC table.
std::optional<std::string> WritePngFile(std::string_view path, const std::uint8_t* screen,
                                        const std::array<machine::Rgb, 256>& dac);

}  // namespace platform::script::dumps
