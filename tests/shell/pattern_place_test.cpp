// The program's answer to a pattern offered: what it says, for a file named by its name
// and for text named by where it came from, taken or refused; a quoted name escaped once.
#include <gtest/gtest.h>

#include <string>

#include "shell/shell.hpp"

namespace {

using platform::Offered;

TEST(OfferPattern, SaysWhatWasTakenOrWhyNotInOneLine) {
    struct Case {
        const char* name;
        Offered what;
        std::string bytes;
        bool taken;
        const char* said;
    };
    const Case cases[] = {
        {"gun.rle", Offered::File, "x = 3, y = 1\n3o!\n", true, "pattern gun.rle opened, 3 x 1"},
        {"the clipboard", Offered::Text, "x = 10, y = 3\n10o$10o$10o!\n", true,
         "pattern from the clipboard opened, 10 x 3"},
        {"the pasted text", Offered::Text, ".O.\n..O\nOOO\n", true, "pattern from the pasted text opened, 3 x 3"},
        {"the dropped text", Offered::Text, "OO\nOO\n", true, "pattern from the dropped text opened, 2 x 2"},
        {"the clipboard", Offered::Text, "x = 3, y = 1\n3q!\n", false,
         "the clipboard:2: unexpected 'q' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
        // A name is shown as text once: the backslash doubled, the escape character spelt out.
        {"bad\\\x1b.rle", Offered::File, "x = 1, y = 1\no!\n", true, "pattern bad\\\\\\x1b.rle opened, 1 x 1"},
        {"bad\\\x1b.rle", Offered::File, "x = 1, y = 1\nq!\n", false,
         "bad\\\\\\x1b.rle:2: unexpected 'q' in the RLE body (only counts, 'b', 'o', '$' and '!')"},
    };
    for (const Case& c : cases) {
        platform::PatternAnswer answer = shell::OfferPattern(c.name, c.bytes, c.what);
        EXPECT_EQ(answer.Taken, c.taken) << c.said;
        EXPECT_EQ(answer.Text, c.said);
    }
    shell::ResetPatternState();
}

}  // namespace
