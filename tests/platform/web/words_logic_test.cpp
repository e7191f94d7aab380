// The page's own messages in French: every message its program side makes, from the same
// functions that make it, comes out in French with nothing of the English left and only
// letters the program's font draws (é being drawn as e); in English, and for any message
// the page does not make (a pattern's answer), they stay as given.
#include "platform/web/words_logic.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture/messages.hpp"
#include "platform/picture/view.hpp"
#include "platform/speed.hpp"
#include "platform/text.hpp"

namespace platform::web::words_logic {
namespace {

using speed::Speed;

struct Said {
    std::string english;
    std::string french;
};

// Every kind of message, with its French.
std::vector<Said> Messages() {
    std::vector<Said> said = {
        {std::string(picture::messages::kStartHint), "cliquez ou appuyez sur une touche pour commencer"},
        {std::string(picture::messages::kTouchStartHint), "touchez pour commencer"},
        {speed::Describe(Speed{Speed::Kind::Refresh, 0}, 60), "vitesse : une génération par image (60 par seconde)"},
        {speed::Describe(Speed{Speed::Kind::Refresh, 0}, 143.9), "vitesse : une génération par image (144 par seconde)"},
        {speed::Describe(Speed{Speed::Kind::PerSecond, 1}, 60), "vitesse : 1 génération par seconde"},
        {speed::Describe(Speed{Speed::Kind::PerSecond, 2}, 60), "vitesse : 2 générations par seconde"},
        {speed::Describe(Speed{Speed::Kind::PerSecond, speed::kTopSpeed}, 60),
         "vitesse : 1000000 générations par seconde"},
        {speed::Describe(Speed{Speed::Kind::Max, 0}, 60), "vitesse : aussi vite que la machine le permet"},
        // As the page refuses a ?speed=, the refused value quoted, whatever it holds.
        {"?speed= takes a whole number from 1 to 1000000, or max, not " + text::Quoted("fast"),
         "?speed= prend un nombre entier entre 1 et 1000000, ou max, et non " + text::Quoted("fast")},
        {"?speed= takes a whole number from 1 to 1000000, or max, not " + text::Quoted("1, or max, not 2"),
         "?speed= prend un nombre entier entre 1 et 1000000, ou max, et non " + text::Quoted("1, or max, not 2")},
        {"?speed= takes a whole number from 1 to 1000000, or max, not " + text::Quoted(""),
         "?speed= prend un nombre entier entre 1 et 1000000, ou max, et non " + text::Quoted("")},
        {"picture saved as life-20270102-081500.png", "image enregistrée sous life-20270102-081500.png"},
        {"picture saved as life-20270102-081500-2.png", "image enregistrée sous life-20270102-081500-2.png"},
        {"pattern saved as life-20270102-081500.rle", "motif enregistré sous life-20270102-081500.rle"},
        {"random fill, seed 0", "remplissage au hasard, graine 0"},
        {"random fill, seed 18446744073709551615", "remplissage au hasard, graine 18446744073709551615"},
        {"too many requests waiting", "trop de demandes en attente"},
    };
    for (int level : picture::view::kLevels) {
        const std::string english = picture::view::Label(picture::view::View{level, 0, 0});
        said.push_back({english, "loupe x" + std::to_string(level)});
    }
    return said;
}

TEST(PageWords, EachMessageThePageMakesInFrench) {
    for (const Said& said : Messages()) {
        SCOPED_TRACE(said.english);
        EXPECT_EQ(InLanguage(said.english, Language::French), said.french);
        EXPECT_EQ(InLanguage(said.english, Language::English), said.english);
    }
}

// The words of a text: its runs of ASCII letters.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            words.back() += c;
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    return words;
}

TEST(PageWords, TheFrenchHasNoEnglishWordLeftAndOnlyLettersThePictureDraws) {
    const char* english[] = {"speed", "generation", "second", "zoom", "saved", "picture", "pattern",
                             "random", "seed", "click", "press", "start", "requests", "whole", "number"};
    for (const Said& said : Messages()) {
        const std::string french = InLanguage(said.english, Language::French);
        SCOPED_TRACE(french);
        EXPECT_NE(french, said.english);
        // What varies (a quoted value) may be anything, and the address's ?speed= is a
        // name: the words around them are judged.
        std::string words = french.substr(0, french.find('"'));
        if (words.starts_with("?speed=")) words.erase(0, 7);
        for (const std::string& word : Words(words)) {
            for (const char* gone : english) EXPECT_NE(word, gone);
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto byte = static_cast<unsigned char>(words[i]);
            if (byte < 0x80) continue;
            EXPECT_EQ(words.substr(i, 2), "é") << "only é beyond ASCII";
            ++i;
        }
    }
}

TEST(PageWords, TheProgramsOwnMessagesAndLookalikesStayAsGiven) {
    const char* asGiven[] = {
        "opened glider.rle: 5 cells",
        "glider.rle is not a pattern this program reads",
        "the pasted text is larger than 1 MiB",
        "zoom",
        "zoom x2",
        "zoom 2x more",
        "speed: fast",
        "speed: 2 generations a second, or so",
        "picture saved as ",
        "random fill, seed ",
        "random fill, seed 12a",
        "?speed= takes a whole number from 1 to many",
        "",
    };
    for (const char* message : asGiven) {
        EXPECT_EQ(InLanguage(message, Language::French), message);
        EXPECT_EQ(InLanguage(message, Language::English), message);
    }
}

}  // namespace
}  // namespace platform::web::words_logic
