// The French is kept to letters the program's font has, but for é (the picture draws it
// as e): these messages are drawn on the picture too. A message is known by its fixed
// words around what varies in it (a number, a file name, a refused value), which are
// carried over as they are.
#include "platform/web/words_logic.hpp"

namespace platform::web::words_logic {
namespace {

struct Exact {
    std::string_view english;
    std::string_view french;
};

constexpr Exact kExact[] = {
    {"click or press a key to start", "cliquez ou appuyez sur une touche pour commencer"},
    {"tap to start", "touchez pour commencer"},
    {"speed: as fast as the machine allows", "vitesse : aussi vite que la machine le permet"},
    {"too many requests waiting", "trop de demandes en attente"},
};

// What varies between the fixed words: a whole number, or all the rest of the message.
enum class Varies { Number, Rest };

// english: `before`, what varies, `after`, and then, where `tail`, anything (a quoted
// value); french: `frenchBefore`, the same, `frenchAfter`, the same tail.
struct Framed {
    std::string_view before;
    Varies varies;
    std::string_view after;
    bool tail;
    std::string_view frenchBefore;
    std::string_view frenchAfter;
};

constexpr Framed kFramed[] = {
    {"speed: one generation per refresh (", Varies::Number, " a second)", false,
     "vitesse : une génération par image (", " par seconde)"},
    {"speed: ", Varies::Number, " generation a second", false, "vitesse : ", " génération par seconde"},
    {"speed: ", Varies::Number, " generations a second", false, "vitesse : ", " générations par seconde"},
    {"?speed= takes a whole number from 1 to ", Varies::Number, ", or max, not ", true,
     "?speed= prend un nombre entier entre 1 et ", ", ou max, et non "},
    {"zoom ", Varies::Number, "x", false, "loupe x", ""},
    {"picture saved as ", Varies::Rest, "", false, "image enregistrée sous ", ""},
    {"pattern saved as ", Varies::Rest, "", false, "motif enregistré sous ", ""},
    {"random fill, seed ", Varies::Number, "", false, "remplissage au hasard, graine ", ""},
};

std::size_t DigitsAt(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return n;
}

// The message in French by `rule`, or an empty string when the rule does not fit it.
std::string Reframed(std::string_view message, const Framed& rule) {
    if (!message.starts_with(rule.before)) return {};
    std::string_view rest = message.substr(rule.before.size());
    const std::size_t varying = rule.varies == Varies::Number ? DigitsAt(rest) : rest.size();
    if (varying == 0) return {};
    const std::string_view middle = rest.substr(0, varying);
    rest.remove_prefix(varying);
    if (!rest.starts_with(rule.after)) return {};
    rest.remove_prefix(rule.after.size());
    if (!rule.tail && !rest.empty()) return {};
    std::string french(rule.frenchBefore);
    french.append(middle).append(rule.frenchAfter).append(rest);
    return french;
}

}  // namespace

std::string InLanguage(std::string_view message, Language language) {
    if (language == Language::English) return std::string(message);
    for (const Exact& words : kExact) {
        if (message == words.english) return std::string(words.french);
    }
    for (const Framed& rule : kFramed) {
        std::string french = Reframed(message, rule);
        if (!french.empty()) return french;
    }
    return std::string(message);
}

}  // namespace platform::web::words_logic
