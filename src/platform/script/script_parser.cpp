// Reads a script line by line; the first bad line stops the parse with a message naming it.
#include "platform/script/script_parser.hpp"

#include <charconv>
#include <string>

namespace platform::script {
namespace {

// Turns script text into a list of directives and two load-time settings, or a message for the
// first line that cannot be read. ParseScript walks the lines, removes comments and splits the
// rest into words; ParseLine checks them and either sets a setting or appends one directive.
// ParseScript also tracks whether a `poll` has been accepted, since the settings must come before
// it. The checks return an error text or nothing, and ParseScript puts the script's name and line
// number in front.
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Returns views into the text behind `line`, which must outlive them; a run of blanks and tabs
// counts as one separator, so " key  13" gives two words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at])) ++at;
        std::size_t end = at;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string Quoted(std::string_view word) {
    std::string quoted(1, '"');
    quoted.append(word);
    quoted += '"';
    return quoted;
}

// A decimal integer within [min, max]; on failure the text says which rule it broke.
std::optional<std::string> ReadNumber(std::string_view word, long long min, long long max,
                                      std::string_view what, long long& value) {
    // Form first, range second: "-" and "1a" are refused as no integer, while "-5" goes on and is
    // refused as below `min`.
    bool digitsOnly = !word.empty();
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool sign = i == 0 && word[i] == '-' && word.size() > 1;
        if (!sign && (word[i] < '0' || word[i] > '9')) digitsOnly = false;
    }
    if (!digitsOnly) return Quoted(word) + " is not a decimal integer";
    // A number too large for long long makes from_chars report an error, which gives the same
    // range message as a value above `max`.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
        return Quoted(word) + " is out of range " + std::to_string(min) + "-" + std::to_string(max) +
               " for " + std::string(what);
    }
    return std::nullopt;
}

std::string CountError(std::string_view directive, std::string_view needs, std::size_t got) {
    return std::string(directive) + " needs " + std::string(needs) + ", got " + std::to_string(got);
}

bool IsDirectiveName(std::string_view word) {
    for (std::string_view name : {"nomouse", "nomemory", "mouse", "key", "poll", "dump", "cells", "png"}) {
        if (word == name) return true;
    }
    return false;
}

// Lowering serves the hint only: "POLL" is still refused, but the message tells the user why.
std::string UnknownDirective(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::string message = "unknown directive " + Quoted(word);
    if (IsDirectiveName(lower)) message += " (directives are lower case)";
    return message;
}

// One non-empty line into `script`; returns what is wrong with it, if anything.
std::optional<std::string> ParseLine(const std::vector<std::string_view>& words, int line,
                                     bool pollSeen, Script& script) {
    std::string_view name = words[0];
    std::size_t args = words.size() - 1;
    Directive directive;
    directive.line = line;

    // These two set a flag on the script and return before the push_back at the end, so they never
    // become directives to run.
    if (name == "nomouse" || name == "nomemory") {
        if (pollSeen) return std::string(name) + " is allowed only before the first poll";
        if (name == "nomouse") {
            if (args != 0) return "nomouse takes no words after it, got " + std::to_string(args);
            script.noMouse = true;
            return std::nullopt;
        }
        if (args != 1) return CountError(name, "1 number", args);
        long long request = 0;
        if (auto error = ReadNumber(words[1], 1, 2, "nomemory request", request)) return error;
        // `request` is 1 or 2 here, so the index is 0 or 1.
        script.failingGridRequests[request - 1] = true;
        return std::nullopt;
    }
    if (name == "mouse") {
        if (args != 3) return CountError(name, "3 numbers", args);
        long long x = 0, y = 0, buttons = 0;
        if (auto error = ReadNumber(words[1], 0, 639, "mouse X", x)) return error;
        if (auto error = ReadNumber(words[2], 0, 199, "mouse Y", y)) return error;
        if (auto error = ReadNumber(words[3], 0, 7, "mouse buttons", buttons)) return error;
        directive.kind = DirectiveKind::Mouse;
        // MouseReport takes the buttons first, while the script gives them last: "mouse 10 20 1"
        // becomes {1, 10, 20}. The ranges checked above fit the narrower types.
        directive.mouse = MouseReport{static_cast<std::uint16_t>(buttons), static_cast<std::int16_t>(x),
                                      static_cast<std::int16_t>(y)};
    } else if (name == "key") {
        if (args == 0) return CountError(name, "at least 1 number", args);
        directive.kind = DirectiveKind::Key;
        for (std::size_t i = 1; i < words.size(); ++i) {
            long long code = 0;
            // A bad code returns with the keys gathered so far still in the local directive, so
            // nothing of the line reaches the script.
            if (auto error = ReadNumber(words[i], 0, 255, "key code", code)) return error;
            directive.keys.push_back(static_cast<std::uint8_t>(code));
        }
    } else if (name == "poll") {
        if (args != 1) return CountError(name, "1 number", args);
        if (auto error = ReadNumber(words[1], 1, kMaxPolls, "poll count", directive.polls)) return error;
        directive.kind = DirectiveKind::Poll;
    } else if (name == "dump" || name == "cells" || name == "png") {
        if (args != 1) return CountError(name, "1 file name", args);
        directive.kind = name == "dump" ? DirectiveKind::Dump
                         : name == "cells" ? DirectiveKind::Cells
                                           : DirectiveKind::Png;
        directive.file = std::string(words[1]);
    } else {
        return UnknownDirective(name);
    }
    script.directives.push_back(std::move(directive));
    return std::nullopt;
}

}  // namespace

// On an error the script in the result still holds the directives of the lines before, so callers
// have to look at `error` first.
ParseResult ParseScript(std::string_view text, std::string_view name) {
    ParseResult result;
    result.script.name = std::string(name);
    bool pollSeen = false;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Steps over the newline; for a last line without one this is past the size, which ends
        // the loop.
        at = end + 1;
        ++lineNumber;

        line = line.substr(0, line.find('#'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // files written on DOS
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        if (auto error = ParseLine(words, lineNumber, pollSeen, result.script)) {
            result.error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + *error;
            return result;
        }
        pollSeen = pollSeen || words[0] == "poll";
    }
    return result;
}

}  // namespace platform::script
