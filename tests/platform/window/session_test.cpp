// The title bar's text from the frame's count, the placed pattern's name, the start hint
// and a message.
#include "platform/window/session.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::window::session {
namespace {

using machine::FrameCount;

// After the program's name and the pattern's name, if there is one, comes a single last part: the
// message, else the hint, else the count. So FrameCount{5, 3} with both a hint and a speed message
// shows the speed message alone.
TEST(TitleText, Table) {
    constexpr std::string_view kHint = "click or press a key to start";
    struct Case {
        const char* what;
        // No value means there is no count to show, which differs from a count of zero:
        // FrameCount{0, 0} still gives "generation 0, 0 cells", while nullopt leaves out that part
        // and its dash. Only exactly one cell drops the plural s.
        std::optional<FrameCount> count;
        // An empty name, hint or message stands for none, and must not leave a stray " - " behind.
        const char* name;
        std::string_view hint;
        const char* message;
        const char* expected;
    } cases[] = {
        {"the count at the start", FrameCount{0, 0}, "", "", "", "Jeu de la vie - generation 0, 0 cells"},
        {"one cell", FrameCount{3, 1}, "", "", "", "Jeu de la vie - generation 3, 1 cell"},
        {"no cell is cells", FrameCount{7, 0}, "", "", "", "Jeu de la vie - generation 7, 0 cells"},
        {"the pattern's name between", FrameCount{120, 75}, "Gosper glider gun", "", "",
         "Jeu de la vie - Gosper glider gun - generation 120, 75 cells"},
        {"plain decimal, however large", FrameCount{18446744073709551615u, 4294967295u}, "", "", "",
         "Jeu de la vie - generation 18446744073709551615, 4294967295 cells"},
        {"the hint stands in for the count", FrameCount{40, 96}, "", kHint, "",
         "Jeu de la vie - click or press a key to start"},
        {"a message stands in for the count", FrameCount{5, 3}, "", "", "zoom 2x", "Jeu de la vie - zoom 2x"},
        {"a message before the hint", FrameCount{5, 3}, "", kHint, "speed: 120 generations a second",
         "Jeu de la vie - speed: 120 generations a second"},
        {"the name stays beside a message", FrameCount{0, 5}, "Glider", "", "pattern saved as /tmp/life-1.rle",
         "Jeu de la vie - Glider - pattern saved as /tmp/life-1.rle"},
        {"and beside the hint", FrameCount{0, 5}, "Glider", kHint, "",
         "Jeu de la vie - Glider - click or press a key to start"},
        {"without a count, the name alone", std::nullopt, "", "", "", "Jeu de la vie"},
        {"without a count, a message still", std::nullopt, "", "", "zoom 4x", "Jeu de la vie - zoom 4x"},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleText(c.count, c.name, c.hint, c.message), c.expected) << c.what;
}

}  // namespace
}  // namespace platform::window::session
