// The scripted machine's run: the script advances only at mouse polls (driver function 3),
// and the mouse driver, keyboard and video mode answer from the state it has set.
#include "platform/script/script_machine.hpp"

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <utility>

#include "life/grid.hpp"
#include "platform/key_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/script/block_memory.hpp"
#include "platform/script/dump_files.hpp"
#include "platform/script/script_parser.hpp"
#include "platform/video_memory.hpp"

namespace platform {
namespace {

// Stands in until the first successful LoadScript, so that a message built from loaded.name still
// has something to call the script.
script::Script loaded = [] {
    script::Script none;
    none.name = "(no script)";
    return none;
}();
std::size_t nextDirective = 0;
// Polls still covered by the last poll directive. While this is above 0, MouseRead runs no
// directive; at 0 the next poll moves the script on.
long long grantedPolls = 0;
long long pollsMade = 0;
MouseReport mouse{0, 0, 0};

// The message goes out first, since EndProgram does not return. Callers here pass 2 when a
// directive cannot be carried out and 3 when the script has nothing left to give the program.
[[noreturn]] void Stop(int exitCode, const std::string& message) {
    WriteErrorLine(message);
    EndProgram(exitCode);
}

std::string LinePrefix(const script::Directive& directive) {
    return loaded.name + ":" + std::to_string(directive.line) + ": ";
}

void WriteOrStop(const script::Directive& directive, std::optional<std::string> failure) {
    if (failure) Stop(2, LinePrefix(directive) + "cannot write \"" + directive.file + "\": " + *failure);
}

void Execute(const script::Directive& directive) {
    switch (directive.kind) {
    case script::DirectiveKind::Mouse:
        mouse = directive.mouse;
        break;
    case script::DirectiveKind::Key:
        for (std::uint8_t code : directive.keys) keys::Push(code);
        break;
    case script::DirectiveKind::Poll:
        grantedPolls = directive.polls;
        break;
    case script::DirectiveKind::Dump:
        WriteOrStop(directive, script::WriteRawFile(directive.file, video::Screen(), kScreenBytes));
        break;
    case script::DirectiveKind::Cells:
        if (life::CurrentGrid == nullptr) {
            Stop(2, LinePrefix(directive) + "cannot write \"" + directive.file +
                        "\": the program has no cell grid at this moment");
        }
        WriteOrStop(directive, script::WriteRawFile(directive.file, life::CurrentGrid->data(), life::kGridBytes));
        break;
    case script::DirectiveKind::Png:
        WriteOrStop(directive, script::WritePngFile(directive.file, video::Screen(), video::Dac()));
        break;
    }
}

}  // namespace

namespace script {

// Parses into a local result, so a bad script returns its error before any machine state is
// touched. The run state is then reset together: a key or a granted poll left from an earlier
// script would otherwise leak into the new run.
std::optional<std::string> LoadScript(std::string_view text, std::string_view name) {
    ParseResult parsed = ParseScript(text, name);
    if (parsed.error) return parsed.error;
    loaded = std::move(parsed.script);
    nextDirective = 0;
    grantedPolls = 0;
    pollsMade = 0;
    mouse = MouseReport{0, 0, 0};
    keys::Clear();
    ResetBlockMemory(loaded.failingGridRequests);
    // As at power-on: cleared screen memory, default palette, text mode.
    video::SwitchMode(kModeGraphics);
    // Has to come second: entering graphics mode does the clearing and loads the palette, while
    // text mode leaves both as they are.
    video::SwitchMode(kModeText);
    return std::nullopt;
}

std::optional<std::string> LoadScriptFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return path + ": cannot read the script: " + std::strerror(errno);
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    // Taken before fclose, which may change errno.
    std::string reason = failed ? std::strerror(errno) : "";
    std::fclose(file);
    if (failed) return path + ": cannot read the script: " + reason;
    return LoadScript(text, path);
}

long long PollsMade() { return pollsMade; }

}  // namespace script

void SetVideoMode(std::uint8_t mode) { video::SwitchMode(mode); }

std::uint16_t MouseReset() { return loaded.noMouse ? 0 : kMousePresent; }

void MouseHideCursor() {}  // no cursor is ever shown

// Runs directives until one grants polls, then uses up one. With `mouse 10 20 1`, `poll 3`, `dump
// a`, the first call sets the mouse and the grant, calls two and three only count down from 2 to
// 0, and the fourth writes the dump before looking for another poll. So a file directive captures
// the moment of the poll after the granted ones. The mouse report stays the same until another
// mouse directive changes it.
MouseReport MouseRead() {
    ++pollsMade;
    while (grantedPolls == 0) {
        if (nextDirective == loaded.directives.size()) {
            Stop(3, loaded.name + ": the script ran out at poll " + std::to_string(pollsMade) +
                        " while the program was still running");
        }
        Execute(loaded.directives[nextDirective++]);
    }
    --grantedPolls;
    return mouse;
}

bool KeyWaiting() { return !keys::Empty(); }

std::uint8_t ReadKeyCode() {
    // Keys arrive only at mouse polls, so a wait for one here could never end.
    if (keys::Empty()) {
        Stop(3, loaded.name + ": the program waits for a key after poll " + std::to_string(pollsMade) +
                    ", but the script gives keys only at mouse polls");
    }
    return keys::Pop();
}

}  // namespace platform
