// Writes dumps and pictures, reporting failures as text instead of aborting, so the
// run can end with a message naming the file.
#include "platform/script/dumps.hpp"

#include <cstdio>

#include "platform/files.hpp"
#include "platform/png.hpp"

namespace platform::script::dumps {

std::optional<std::string> WriteRawFile(std::string_view path, const std::uint8_t* bytes, std::size_t size) {
    return files::WriteFile(path, files::FromBytes({reinterpret_cast<const char*>(bytes), size}));
}

std::optional<std::string> WriteTextFile(std::string_view path, std::string_view text) {
    return WriteRawFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<std::string> WritePngFile(std::string_view path, const std::uint8_t* screen,
                                        const std::array<machine::Rgb, 256>& dac) {
    return files::WriteFile(path, [&](std::FILE* file) { return png::EncodeScreenPng(file, screen, dac); });
}

}  // namespace platform::script::dumps
