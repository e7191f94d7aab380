// The backends' key table and the names of saved files.
#include "platform/picture/actions.hpp"


#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/logical_keys.hpp"

namespace platform::picture::actions {
namespace {

using testsupport::Key;

// Each row gives one key press and the action the backends should take. None means that the key is
// left to the program, or to the desktop when Super is held.
TEST(KeyTable, EachActionByItsKeysAndNoOther) {
    struct Case {
        const char* what;
        // Built from the key's place on the keyboard, the character the layout types there (0 for
        // none) and the modifiers held. As the rows show, "a" is Alt, "c" Ctrl, "s" Shift, "m"
        // Super and "g" AltGr.
        LogicalKey key;
        Action expected;
    };
    // Keys are matched in different ways, and the rows pin each one. Zoom keys count by place or
    // by typed character, so either is enough with Alt. Ctrl+S goes by the layout's Latin letter
    // and falls back to the place only when the layout types a non-Latin one. Ctrl+R and Ctrl+5 go
    // by place alone: an r typed at the T place does nothing, while the R place resets whatever it
    // types. A change to one rule must not spread to the others.
    const Case cases[] = {
        {"Alt+Enter", Key(Place::Enter, 0, "a"), Action::ToggleFullscreen},
        {"Alt+keypad Enter", Key(Place::NumpadEnter, 0, "a"), Action::ToggleFullscreen},
        {"Enter alone is the program's", Key(Place::Enter, 0), Action::None},
        {"Ctrl+Alt+Enter is not Alt+Enter", Key(Place::Enter, 0, "ca"), Action::None},
        {"F12", Key(Place::F12, 0), Action::SavePicture},
        {"Shift+Ctrl+F12: any modifiers", Key(Place::F12, 0, "sc"), Action::SavePicture},
        {"PrintScreen", Key(Place::PrintScreen, 0), Action::SavePicture},
        {"Super+F12 is the desktop's", Key(Place::F12, 0, "m"), Action::None},
        {"Alt+Up", Key(Place::ArrowUp, 0, "a"), Action::Faster},
        {"Alt+Down", Key(Place::ArrowDown, 0, "a"), Action::Slower},
        {"Up alone is the program's", Key(Place::ArrowUp, 0), Action::None},
        {"Ctrl+Alt+Up", Key(Place::ArrowUp, 0, "ca"), Action::None},
        {"Alt+= on QWERTY", Key(Place::Equal, U'=', "a"), Action::ZoomIn},
        {"Alt+Shift+= types +", Key(Place::Equal, U'+', "as"), Action::ZoomIn},
        {"Alt+keypad +", Key(Place::NumpadAdd, U'+', "a"), Action::ZoomIn},
        {"Alt+= where a layout has = elsewhere", Key(Place::Other, U'=', "a"), Action::ZoomIn},
        {"Alt at the = place typing another character", Key(Place::Equal, U'\u2260', "a"), Action::ZoomIn},
        {"Alt+-", Key(Place::Minus, U'-', "a"), Action::ZoomOut},
        {"Alt+keypad -", Key(Place::NumpadSubtract, U'-', "a"), Action::ZoomOut},
        {"Alt+- on AZERTY (the 6 key)", Key(Place::Other, U'-', "a"), Action::ZoomOut},
        {"Alt+0", Key(Place::Digit0, U'0', "a"), Action::ZoomWhole},
        {"Alt+0 place on AZERTY, typing a-grave", Key(Place::Digit0, U'\u00e0', "a"), Action::ZoomWhole},
        {"Alt+keypad 0", Key(Place::Numpad0, 0, "a"), Action::ZoomWhole},
        {"= alone is the program's", Key(Place::Equal, U'=', ""), Action::None},
        {"Ctrl+S", Key(LetterPlace('s'), U's', "c"), Action::SavePattern},
        {"Ctrl+Shift+S", Key(LetterPlace('s'), U'S', "cs"), Action::SavePattern},
        {"Ctrl+V", Key(LetterPlace('v'), U'v', "c"), Action::PastePattern},
        {"Ctrl+C", Key(LetterPlace('c'), U'c', "c"), Action::EndProgram},
        {"Ctrl+A is the program's", Key(LetterPlace('a'), U'a', "c"), Action::None},
        {"S alone is the program's", Key(LetterPlace('s'), U's'), Action::None},
        {"Ctrl+Alt+S is AltGr on some systems", Key(LetterPlace('s'), U's', "ca"), Action::None},
        {"Ctrl with AltGr", Key(LetterPlace('s'), U's', "cg"), Action::None},
        {"Ctrl+S by the layout's letter: AZERTY's S is where QWERTY has S", Key(LetterPlace('s'), U's', "c"),
         Action::SavePattern},
        {"Ctrl at QWERTY's Q place on AZERTY types a: not Ctrl+Q, and not Ctrl+S", Key(LetterPlace('q'), U'a', "c"),
         Action::None},
        {"Ctrl at the S place of a Cyrillic layout: by the place", Key(LetterPlace('s'), U'\u044b', "c"),
         Action::SavePattern},
        {"Ctrl+Super+S is the desktop's", Key(LetterPlace('s'), U's', "cm"), Action::None},
        {"Alt+Right steps", Key(Place::ArrowRight, 0, "a"), Action::Step},
        {"Right alone is the program's", Key(Place::ArrowRight, 0), Action::None},
        {"Ctrl+R resets", Key(LetterPlace('r'), U'r', "c"), Action::Reset},
        {"Ctrl at the R place whatever the layout types there", Key(LetterPlace('r'), U'\u043a', "c"), Action::Reset},
        {"Ctrl+R by its letter elsewhere is not the R place", Key(LetterPlace('t'), U'r', "c"), Action::None},
        {"Ctrl+5 on the main row fills at random", Key(Place::Digit5, U'5', "c"), Action::RandomFill},
        {"Ctrl+5 on AZERTY's main row (types a parenthesis)", Key(Place::Digit5, U'(', "c"), Action::RandomFill},
        {"Ctrl with the keypad's 5 is not Ctrl+5", Key(Place::Other, U'5', "c"), Action::None},
    };
    // The enum values are compared as integers so that a failure prints numbers; the row's text
    // says which key it was.
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(ActionFor(c.key)), static_cast<int>(c.expected)) << c.what;
}

// The typed character is looked at first. A Latin letter is returned in lower case, and only a
// character outside Latin gives way to the letter of the key's place.
TEST(KeyTable, ControlLetterIsTheLayoutsLatinLetterElseThePlaces) {
    EXPECT_EQ(ControlLetter(Key(LetterPlace('q'), U'a', "c")), 'a');   // AZERTY
    EXPECT_EQ(ControlLetter(Key(LetterPlace('w'), U'Z', "cs")), 'z');  // upper case with Shift
    EXPECT_EQ(ControlLetter(Key(LetterPlace('c'), U'\u0441', "c")), 'c');  // Cyrillic es at C's place
    EXPECT_EQ(ControlLetter(Key(Place::Digit0, U'0', "c")), 0);
    // The typed 1 settles the matter, so the result is 0 and not the 's' of the place.
    EXPECT_EQ(ControlLetter(Key(LetterPlace('s'), U'1', "c")), 0);  // a Latin non-letter stays itself
}

TEST(SavedNames, StampsAreLocalTimeAndNumberedFromTheSecond) {
    // Starts with every field zero, as mktime reads them all.
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean January 2026.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 2;
    moment.tm_hour = 3;
    moment.tm_min = 4;
    moment.tm_sec = 5;
    // Lets mktime work out whether daylight saving applies. A fixed value could shift the hour in
    // some time zones.
    moment.tm_isdst = -1;
    // mktime takes the fields as local time and Stamp writes local time, so the same digits come
    // back in whatever zone the test runs.
    const std::time_t when = std::mktime(&moment);
    EXPECT_EQ(Stamp(when), "life-20260102-030405");
    // The first save of a second has no number; from the second on, the number goes between the
    // stamp and the extension.
    EXPECT_EQ(SavedName("life-20260102-030405", ".png", 1), "life-20260102-030405.png");
    EXPECT_EQ(SavedName("life-20260102-030405", ".rle", 2), "life-20260102-030405-2.rle");
}


// NewName remembers the names it has given for as long as the process runs, so the order of these
// calls matters. A new test that calls it needs stamps of its own, or its numbers will start
// higher than expected.
TEST(SavedNames, SavesInTheSameSecondAreNumberedAndNoNameComesTwice) {
    struct Save {
        std::string stamp, name;
    };
    // The fifth save returns to an earlier second after another one has been used, and must get
    // -4. Remembering only the latest stamp would start again at the plain name and repeat it.
    const std::vector<Save> saves = {
        {"life-20260101-120000", "life-20260101-120000.png"},
        {"life-20260101-120000", "life-20260101-120000-2.png"},
        {"life-20260101-120000", "life-20260101-120000-3.png"},
        {"life-20260101-120001", "life-20260101-120001.png"},
        {"life-20260101-120000", "life-20260101-120000-4.png"},  // the clock set back
        {"life-20260101-120001", "life-20260101-120001-2.png"},
    };
    for (const Save& save : saves) EXPECT_EQ(NewName(save.stamp, ".png"), save.name) << save.stamp;
    // Pictures and patterns are named apart: a pattern saved in the same second as a
    // picture takes the plain name.
    EXPECT_EQ(NewName("life-20260101-120000", ".rle"), "life-20260101-120000.rle");
    // The second pattern gets -2, not -5: the count belongs to stamp and extension together, so
    // the four pictures of that second do not raise it.
    EXPECT_EQ(NewName("life-20260101-120000", ".rle"), "life-20260101-120000-2.rle");
}

}  // namespace

}  // namespace platform::picture::actions
