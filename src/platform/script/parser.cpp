// Reads a script line by line; the first bad line stops the parse with a message naming
// it. The script file is read whole before anything runs.
#include "platform/script/parser.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/files.hpp"
#include "platform/text.hpp"

namespace platform::script::parser {
namespace {

// --- The directives' bytes: the kind, the lines since the directive before, then its
// numbers, all but the kind as base-128 varints. ---

void PutNumber(std::vector<std::uint8_t>& code, unsigned long long value) {
    // Seven bits go out per byte, lowest first, and the high bit says that more follow: 300
    // becomes 0xAC 0x02, and anything below 128 takes a single byte.
    while (value >= 0x80) {
        code.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    code.push_back(static_cast<std::uint8_t>(value));
}

// Rebuilds a number from its seven-bit groups and leaves `at` just past it; 0xAC 0x02 gives 44 + 2
// * 128 = 300. `at` must stand on the first byte of a number PutNumber wrote, because only a byte
// below 0x80 ends the loop.
unsigned long long GetNumber(const std::vector<std::uint8_t>& code, std::size_t& at) {
    unsigned long long value = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t byte = code[at++];
        value |= static_cast<unsigned long long>(byte & 0x7f) << shift;
        if (byte < 0x80) return value;
    }
}

// The length goes first because the bytes have no terminator; NextDirective needs it to find where
// the next directive starts.
void PutBytes(std::vector<std::uint8_t>& code, std::string_view bytes) {
    PutNumber(code, bytes.size());
    code.insert(code.end(), bytes.begin(), bytes.end());
}

// --- Lines and words. ---

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// The words are views into the text behind `line` and live only as long as it does. `words` is the
// caller's and is cleared here, so one vector serves every line of a script.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at])) ++at;
        std::size_t end = at;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// A decimal integer within [min, max]; on failure the text says which rule it broke. A
// sign where the type has none, or a value past the type, is out of range like any other.
template <typename Number>
std::optional<std::string> ReadNumber(std::string_view word, std::type_identity_t<Number> min,
                                      std::type_identity_t<Number> max, std::string_view what, Number& value) {
    // Form is checked before value so that each mistake gets its own message: "5x", "+5" and a
    // lone "-" are not decimal integers, while "-5" passes here and is left to the range check.
    bool digitsOnly = !word.empty();
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool sign = i == 0 && word[i] == '-' && word.size() > 1;
        if (!sign && (word[i] < '0' || word[i] > '9')) digitsOnly = false;
    }
    if (!digitsOnly) return text::Quoted(word) + " is not a decimal integer";
    // For an unsigned type from_chars takes no minus sign and reports an error, so a seed of "-1"
    // ends in the range message, as does a number too large for the type.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
        return text::Quoted(word) + " is out of range " + std::to_string(min) + "-" + std::to_string(max) +
               " for " + std::string(what);
    }
    return std::nullopt;
}

std::string CountError(std::string_view directive, std::string_view needs, std::size_t got) {
    return std::string(directive) + " needs " + std::string(needs) + ", got " + std::to_string(got);
}

// Serves only the hint in UnknownDirective. ParseLine compares names itself, so a directive
// missing from this list would still parse but lose its hint.
bool IsDirectiveName(std::string_view word) {
    for (std::string_view name :
         {"nomouse", "nomemory", "mouse", "key", "poll", "dump", "cells", "png", "open", "save", "step", "reset",
          "random", "status"}) {
        if (word == name) return true;
    }
    return false;
}

std::string UnknownDirective(std::string_view word) {
    std::string message = "unknown directive " + text::Quoted(word);
    // The longest name, nomemory, has 8 letters, so a longer word cannot match and is not lowered.
    // "MOUSE" gets the hint, "MOUZE" does not.
    if (word.size() <= 8) {
        std::string lower(word);
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        if (IsDirectiveName(lower)) message += " (directives are lower case)";
    }
    return message;
}

// One non-empty line into `script`; returns what is wrong with it, if anything.
// `lastLine` is the line of the directive before, updated when this one is stored.
std::optional<std::string> ParseLine(const std::vector<std::string_view>& words, int line, int& lastLine,
                                     bool pollSeen, Script& script) {
    std::string_view name = words[0];
    std::size_t args = words.size() - 1;
    std::vector<std::uint8_t>& code = script.code;
    auto begin = [&](DirectiveKind kind) {
        code.push_back(static_cast<std::uint8_t>(kind));
        PutNumber(code, static_cast<unsigned long long>(line - lastLine));
    };

    // The settings leave no bytes in `code`. They return before `lastLine` moves, so the next
    // directive's gap still counts from the last stored one.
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
        script.failingGridRequests[request - 1] = true;
        return std::nullopt;
    }
    if (name == "mouse") {
        if (args != 3) return CountError(name, "3 numbers", args);
        long long x = 0, y = 0, buttons = 0;
        if (auto error = ReadNumber(words[1], 0, 639, "mouse X", x)) return error;
        if (auto error = ReadNumber(words[2], 0, 199, "mouse Y", y)) return error;
        if (auto error = ReadNumber(words[3], 0, 7, "mouse buttons", buttons)) return error;
        begin(DirectiveKind::Mouse);
        // X can reach 639 and needs a varint (639 is 0xFF 0x04); Y stops at 199 and the buttons at
        // 7, so each fits a plain byte.
        PutNumber(code, static_cast<unsigned long long>(x));
        code.push_back(static_cast<std::uint8_t>(y));
        code.push_back(static_cast<std::uint8_t>(buttons));
    } else if (name == "key") {
        if (args == 0) return CountError(name, "at least 1 number", args);
        // The key codes are checked as they are written, so a bad one is found with part of the
        // directive already in `code`; cutting back to `start` removes it.
        std::size_t start = code.size();
        begin(DirectiveKind::Key);
        PutNumber(code, args);
        for (std::size_t i = 1; i < words.size(); ++i) {
            long long value = 0;
            if (auto error = ReadNumber(words[i], 0, 255, "key code", value)) {
                code.resize(start);
                return error;
            }
            code.push_back(static_cast<std::uint8_t>(value));
        }
    } else if (name == "poll") {
        if (args != 1) return CountError(name, "1 number", args);
        long long polls = 0;
        if (auto error = ReadNumber(words[1], 1, kMaxPolls, "poll count", polls)) return error;
        begin(DirectiveKind::Poll);
        PutNumber(code, static_cast<unsigned long long>(polls));
    } else if (name == "dump" || name == "cells" || name == "png" || name == "open" || name == "save" ||
               name == "status") {
        // Words end at a blank or a tab, so a file name cannot hold either: "dump my file" is
        // refused with "got 2".
        if (args != 1) return CountError(name, "1 file name", args);
        DirectiveKind kind = name == "dump"    ? DirectiveKind::Dump
                             : name == "cells" ? DirectiveKind::Cells
                             : name == "png"   ? DirectiveKind::Png
                             : name == "open"  ? DirectiveKind::Open
                             : name == "save"  ? DirectiveKind::Save
                                               : DirectiveKind::Status;
        begin(kind);
        PutBytes(code, words[1]);
    } else if (name == "step" || name == "reset") {
        if (args != 0) return std::string(name) + " takes no words after it, got " + std::to_string(args);
        begin(name == "step" ? DirectiveKind::Step : DirectiveKind::Reset);
    } else if (name == "random") {
        if (args != 1) return CountError(name, "1 number", args);
        std::uint64_t seed = 0;
        if (auto error = ReadNumber(words[1], 0, kMaxSeed, "random seed", seed)) return error;
        begin(DirectiveKind::Random);
        PutNumber(code, seed);
    } else {
        return UnknownDirective(name);
    }
    // Only lines that stored a directive get here; NextDirective adds up the gaps, so moving
    // `lastLine` for any other line would shift the line numbers in later messages.
    lastLine = line;
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

// Decodes in exactly the order ParseLine wrote, so a change to a directive's bytes has to be made
// in both. `at` refers into the cursor, and each read moves it. The key spans and file names
// returned point into `script.code` and hold only while that vector is unchanged.
Directive NextDirective(const Script& script, Cursor& cursor) {
    const std::vector<std::uint8_t>& code = script.code;
    std::size_t& at = cursor.at;
    Directive directive;
    directive.kind = static_cast<DirectiveKind>(code[at++]);
    cursor.line += static_cast<int>(GetNumber(code, at));
    directive.line = cursor.line;
    switch (directive.kind) {
    case DirectiveKind::Mouse:
        directive.mouse.x = static_cast<std::int16_t>(GetNumber(code, at));
        directive.mouse.y = code[at++];
        directive.mouse.buttons = code[at++];
        break;
    case DirectiveKind::Key: {
        std::size_t count = GetNumber(code, at);
        directive.keys = std::span<const std::uint8_t>(code.data() + at, count);
        at += count;
        break;
    }
    case DirectiveKind::Poll:
        directive.polls = static_cast<long long>(GetNumber(code, at));
        break;
    case DirectiveKind::Random:
        directive.seed = GetNumber(code, at);
        break;
    case DirectiveKind::Step:
    case DirectiveKind::Reset:
        break;
    case DirectiveKind::Dump:
    case DirectiveKind::Cells:
    case DirectiveKind::Png:
    case DirectiveKind::Open:
    case DirectiveKind::Save:
    case DirectiveKind::Status: {
        std::size_t length = GetNumber(code, at);
        directive.file = std::string_view(reinterpret_cast<const char*>(code.data() + at), length);
        at += length;
        break;
    }
    }
    return directive;
}

ParseResult ParseScript(std::string_view text, std::string_view name) {
    ParseResult result;
    result.script.name = Printable(name);
    // Every failure leaves through here: the directives stored so far are dropped, so a failed
    // parse returns none, and `result` is moved out, so the caller has to return at once.
    auto fail = [&](int line, const std::string& what) {
        result.error = result.script.name + ":" + std::to_string(line) + ": " + what;
        result.script.code = {};
        return std::move(result);
    };
    // An editor's byte-order mark would otherwise show as nothing inside the first word.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return fail(1, "the script begins with a UTF-8 byte-order mark (EF BB BF); save it without one");
    }
    bool pollSeen = false;
    int lineNumber = 0, lastDirectiveLine = 0;
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline runs to the end of the text; `at` then lands past the size
        // and the loop ends. A newline at the very end starts no further line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;

        // Only a CR that ends the line is a line end's (files written on DOS); elsewhere,
        // even before a comment, it is part of a word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = line.substr(0, line.find('#'));
        SplitWords(line, words);
        if (words.empty()) continue;
        if (auto error = ParseLine(words, lineNumber, lastDirectiveLine, pollSeen, result.script)) return fail(lineNumber, *error);
        // Set only after the line is accepted, and by `poll` alone: `nomouse` may still follow a
        // `mouse` or `key` line that comes before the first poll.
        pollSeen = pollSeen || words[0] == "poll";
    }
    return result;
}

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& text) {
    auto cannotRead = [&](int error) {
        return Printable(path) + ": cannot read the script: " + text::SystemReason(error);
    };
    auto tooLarge = [&] { return Printable(path) + ": the script is larger than 64 MiB (67,108,864 bytes)"; };
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return cannotRead(errno);
    // A regular file says its size: one too large is refused unread, and the others are
    // read in one allocation. A pipe or a device grows as it is read.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0) {
        if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
            std::fclose(file);
            return tooLarge();
        }
        text.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    int error = files::AppendAtMost(file, kMaxScriptBytes, text);
    std::fclose(file);
    if (error != 0) return cannotRead(error);
    // A pipe has no size to check beforehand, and a file can grow after fstat, so the limit is
    // tested again on what was read; one byte over, 67,108,865, is enough to tell.
    if (text.size() > kMaxScriptBytes) {
        text = {};
        return tooLarge();
    }
    return std::nullopt;
}

}  // namespace platform::script::parser
