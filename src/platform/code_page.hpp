// The PC's character set: what typing a character puts in the keyboard buffer. Every
// backend that receives text from a user's layout turns it into codes here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The code-page-437 code of a Unicode character outside printable ASCII, or nothing
// when that code page has no such character.
std::optional<std::uint8_t> Cp437Code(char32_t character);

// Codes for typed text (UTF-8): printable ASCII as itself, other characters through
// code page 437; characters that code page lacks, and malformed bytes, give nothing.
std::vector<std::uint8_t> CodesForText(std::string_view utf8);

}  // namespace platform
