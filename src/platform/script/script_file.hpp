// Reading a script file whole, within the size the machine accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::script {

constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;  // 67,108,864

// Reads all of `path` into `text`; the error "NAME: what is wrong" when it cannot be read
// or holds more than kMaxScriptBytes. Never reads more than one byte past the limit, so
// an endless stream (a pipe, /dev/zero) is refused as soon as it has passed it.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& text);

}  // namespace platform::script
