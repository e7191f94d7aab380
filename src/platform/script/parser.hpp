// Script text to the directives the machine runs, or the first line that cannot be read;
// and the script file read whole, within the size the machine accepts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace platform::script::parser {

enum class DirectiveKind : std::uint8_t {
    Mouse, Key, Poll, Dump, Cells, Png, Open, Save, Step, Reset, Random, Status
};

// One directive as the machine runs it. Keys and file names point into the Script.
struct Directive {
    DirectiveKind kind = DirectiveKind::Poll;
    int line = 0;                         // 1-based, for messages when the directive fails
    MouseReport mouse{};                  // Mouse
    std::span<const std::uint8_t> keys;   // Key
    long long polls = 0;                  // Poll
    std::uint64_t seed = 0;               // Random
    std::string_view file;                // Dump, Cells, Png, Open, Save, Status
};

// The two settings that hold from load on, and the directives run at mouse polls. A
// script may be 64 MiB of short lines, so the directives are kept as bytes, never more
// of them than the script's text has.
struct Script {
    std::string name;  // as messages show it
    bool noMouse = false;
    std::array<bool, 2> failingGridRequests{};  // [n - 1]: the n-th 64,000-byte request fails
    std::vector<std::uint8_t> code;             // the directives, read in order with NextDirective
};

// How far a run has got in a Script's directives.
struct Cursor {
    std::size_t at = 0;  // offset in Script::code
    int line = 0;        // the line of the directive before
};

inline bool AtEnd(const Script& script, const Cursor& cursor) { return cursor.at == script.code.size(); }

// The directive at `cursor` (not AtEnd); moves the cursor past it.
Directive NextDirective(const Script& script, Cursor& cursor);

constexpr long long kMaxPolls = 9'223'372'036'854'775'807;  // what a signed 64-bit count holds
constexpr std::uint64_t kMaxSeed = 18'446'744'073'709'551'615u;  // any 64-bit seed

struct ParseResult {
    Script script;
    std::optional<std::string> error;  // "NAME:LINE: what is wrong"
};

ParseResult ParseScript(std::string_view text, std::string_view name);

constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;  // 67,108,864

// Reads all of `path` into `text`; the error "NAME: what is wrong" when it cannot be read
// or holds more than kMaxScriptBytes. Never reads more than one byte past the limit, so
// an endless stream (a pipe, /dev/zero) is refused as soon as it has passed it.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& text);

}  // namespace platform::script::parser
