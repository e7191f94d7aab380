// How fast a run goes: one generation per display refresh (the default), a number of
// generations a second, or as fast as the machine allows. Pure arithmetic, for the
// command line and the address, the speed keys, and the title bar and the help line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Speed {
    enum class Kind { Refresh, PerSecond, Max };
    Kind kind = Kind::Refresh;
    long perSecond = 0;  // for PerSecond: 1 to kTopSpeed

    bool operator==(const Speed&) const = default;
};

// The highest number of generations a second that can be asked for; beyond it is "max".
constexpr long kTopSpeed = 1'000'000;

// "max", or a whole number from 1 to kTopSpeed; nothing for anything else.
std::optional<Speed> ParseSpeed(std::string_view text);

// The speed keys. Halving "max" halves the rate last measured (`measuredPerSecond`,
// 0 when none was); doubling past kTopSpeed is "max". The refresh counts as its rate.
Speed Halved(Speed speed, double refreshHz, double measuredPerSecond);
Speed Doubled(Speed speed, double refreshHz);

// The speed in words, for the title bar and the help line.
std::string DescribeSpeed(Speed speed, double refreshHz);

}  // namespace platform
