// The page's own messages in the reader's language, with no browser in it. The page
// speaks French where the browser's language is French and English elsewhere (page.js
// decides, and puts its own HTML words in it); the messages the program's side of the
// page makes, shown on the help line and the picture, are put in that language here:
// the start hint, the speed, the magnifier's level, saves, and the answers to the player's
// controls. The program's own words about patterns stay as it says them.
#pragma once

#include <string>
#include <string_view>

namespace platform::web::words_logic {

enum class Language { English, French };

// `message` as the page says it in `language`: English as given, French where the page
// knows the message, and any other (a pattern's answer, say) as given.
std::string InLanguage(std::string_view message, Language language);

}  // namespace platform::web::words_logic
