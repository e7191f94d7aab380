// Script text to the list of directives the machine runs, or the first line that cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace platform::script {

enum class DirectiveKind { Mouse, Key, Poll, Dump, Cells, Png };

struct Directive {
    DirectiveKind kind = DirectiveKind::Poll;
    int line = 0;                       // 1-based, for messages when the directive fails
    MouseReport mouse{};             // Mouse
    std::vector<std::uint8_t> keys;  // Key
    long long polls = 0;             // Poll
    std::string file;                // Dump, Cells, Png
};

// The two settings that hold from load on, and the directives run at mouse polls.
struct Script {
    std::string name;
    bool noMouse = false;
    std::array<bool, 2> failingGridRequests{};  // [n - 1]: the n-th 64,000-byte request fails
    std::vector<Directive> directives;
};

constexpr long long kMaxPolls = 9'223'372'036'854'775'807;  // what a signed 64-bit count holds

struct ParseResult {
    Script script;
    std::optional<std::string> error;  // "NAME:LINE: what is wrong"
};

ParseResult ParseScript(std::string_view text, std::string_view name);

}  // namespace platform::script
