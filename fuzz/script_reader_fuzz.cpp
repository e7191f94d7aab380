// The script reader alone. Every input either parses, into no more bytes than its text,
// with every directive in range and written back to the same directives; or it is refused
// with one message that names FILE:LINE (a line the input has) and can be shown on a
// terminal as it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/parser.hpp"
#include "platform/text.hpp"
#include "script_text.hpp"

namespace {

using platform::script::parser::Directive;
using platform::script::parser::DirectiveKind;
using platform::script::parser::Script;

// The abort is what makes libFuzzer count the input as a failure and keep it; a plain return would
// pass as a good run.
[[noreturn]] void Fail(const std::string& what, std::string_view detail) {
    std::fprintf(stderr, "script reader: %s: %s\n", what.c_str(), platform::Printable(detail).c_str());
    std::abort();
}

void Check(bool holds, const std::string& what, std::string_view detail = {}) {
    if (!holds) Fail(what, detail);
}

// Reads the script from its start with a fresh cursor. NextDirective moves the cursor on, and that
// alone brings the loop to AtEnd.
std::vector<Directive> Directives(const Script& script) {
    std::vector<Directive> all;
    for (platform::script::parser::Cursor cursor; !AtEnd(script, cursor);) all.push_back(NextDirective(script, cursor));
    return all;
}

// The line number is left out on purpose: FormatScript puts the settings first and one directive
// on each line, so numbers may shift. Every other field is compared whatever the kind, and keys by
// length and bytes.
bool SameDirective(const Directive& a, const Directive& b) {
    return a.kind == b.kind && a.mouse.x == b.mouse.x && a.mouse.y == b.mouse.y && a.mouse.buttons == b.mouse.buttons &&
           a.polls == b.polls && std::string_view(reinterpret_cast<const char*>(a.keys.data()), a.keys.size()) ==
                                     std::string_view(reinterpret_cast<const char*>(b.keys.data()), b.keys.size()) &&
           a.seed == b.seed && a.file == b.file;
}

void CheckMessage(const std::string& message, long long lines) {
    const std::string prefix = "fuzz.txt:";
    Check(message.compare(0, prefix.size(), prefix) == 0, "the message does not name the file", message);
    std::size_t at = prefix.size();
    long long line = 0;
    // Stopping once the number passes the line count keeps a long run of digits from overflowing.
    // With 3 lines, "fuzz.txt:12345: " gives 1, then 12, and stops there for the next check to
    // refuse.
    while (at < message.size() && message[at] >= '0' && message[at] <= '9' && line <= lines) {
        line = line * 10 + (message[at++] - '0');
    }
    // A message with no digits after the name leaves the number at 0 and fails here too.
    Check(line >= 1 && line <= lines, "the message names no line of the input", message);
    Check(message.compare(at, 2, ": ") == 0 && at + 2 < message.size(), "no reason after FILE:LINE", message);
    Check(platform::text::IsShowable(message), "the message holds bytes a terminal would act on", message);
    Check(message.size() < 1024, "the message is not kept short", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    long long lines = 1;
    // Text after the last newline counts as a line even when empty, so "a\nb\n" has 3 lines and an
    // empty input has 1.
    for (char c : text) lines += c == '\n';

    platform::script::parser::ParseResult parsed = platform::script::parser::ParseScript(text, "fuzz.txt");
    if (parsed.error) {
        CheckMessage(*parsed.error, lines);
        return 0;
    }
    const Script& script = parsed.script;
    Check(script.code.size() <= size, "the parsed script is larger than its text");
    std::vector<Directive> directives = Directives(script);
    int lastLine = 0;
    for (const Directive& d : directives) {
        Check(d.line > lastLine && d.line <= lines, "directive lines out of order");
        lastLine = d.line;
        switch (d.kind) {
        case DirectiveKind::Mouse:
            Check(d.mouse.x >= 0 && d.mouse.x <= 639 && d.mouse.y >= 0 && d.mouse.y <= 199 && d.mouse.buttons <= 7,
                  "mouse out of range");
            break;
        case DirectiveKind::Key:
            Check(!d.keys.empty(), "key without codes");
            break;
        case DirectiveKind::Poll:
            Check(d.polls >= 1, "poll below 1");
            break;
        case DirectiveKind::Dump:
        case DirectiveKind::Cells:
        case DirectiveKind::Png:
        case DirectiveKind::Open:
        case DirectiveKind::Save:
        case DirectiveKind::Status:
            Check(!d.file.empty(), "empty file name");
            break;
        case DirectiveKind::Step:
        case DirectiveKind::Reset:
        case DirectiveKind::Random:  // every seed is in range
            break;
        // A kind added to the parser ends here until it gets a case of its own above.
        default:
            Fail("unknown directive kind", {});
        }
    }

    // Written back as text, the script reads as the same directives and settings.
    std::string again = fuzzing::FormatScript(script);
    platform::script::parser::ParseResult reparsed = platform::script::parser::ParseScript(again, "fuzz.txt");
    if (reparsed.error) Fail("the script written back does not parse", *reparsed.error);
    // Settings are not among the directives the cursor yields, so they need their own comparison.
    Check(reparsed.script.noMouse == script.noMouse && reparsed.script.failingGridRequests == script.failingGridRequests,
          "settings differ when written back", again);
    std::vector<Directive> back = Directives(reparsed.script);
    // This must come before the loop, which indexes both lists by the length of one.
    Check(back.size() == directives.size(), "a different number of directives when written back", again);
    for (std::size_t i = 0; i < back.size(); ++i) Check(SameDirective(back[i], directives[i]), "a directive differs when written back", again);
    return 0;
}
