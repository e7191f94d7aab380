// Loading a script resets the machine; running it executes directives at mouse polls.
// The machine's controls (script/machine.hpp) are implemented here, beside the state
// they set.
#include "platform/script/runner.hpp"

#include <utility>

#include "platform/files.hpp"
#include "platform/keyboard.hpp"
#include "platform/machine.hpp"
#include "platform/script/dumps.hpp"
#include "platform/script/machine.hpp"
#include "platform/text.hpp"

namespace platform::script {
namespace {

using parser::Cursor;
using parser::Directive;
using parser::DirectiveKind;
using parser::Script;

// Keeps the one loaded script and the machine state its directives change, and moves through them
// only when the program polls the mouse. LoadScript replaces the script and resets the cursor,
// counters, mouse and keys together; NextPoll then hands directives to Execute until a `poll`
// directive grants polls, and answers from the stored mouse. A directive that cannot be carried
// out ends the program through Stop, while a refused pattern or request is only reported. Before
// the first load the placeholder script has no directives, so a poll then ends the program with
// exit code 3.
Script loaded = [] {
    Script none;
    none.name = "(no script)";
    return none;
}();
// An offset into `loaded.code`, meaningless for another script, so LoadScript replaces the two
// together.
Cursor nextDirective;
long long grantedPolls = 0;
long long pollsMade = 0;
int gridRequests = 0;
MouseReport mouse{0, 0, 0};

std::string LinePrefix(const Directive& directive) {
    return loaded.name + ":" + std::to_string(directive.line) + ": ";
}

// A path is at most 4,096 bytes long; a longer name is shown only as far as that.
std::string FileName(const Directive& directive) { return text::Quoted(directive.file, 4096); }

void WriteOrStop(const Directive& directive, std::optional<std::string> failure) {
    if (failure) runner::Stop(2, LinePrefix(directive) + "cannot write " + FileName(directive) + ": " + *failure);
}

// Only `poll` changes `grantedPolls`; after any other kind it is still 0 and NextPoll goes
// straight on to the next directive.
void Execute(const Directive& directive) {
    switch (directive.kind) {
    case DirectiveKind::Mouse:
        mouse = directive.mouse;
        break;
    case DirectiveKind::Key:
        for (std::uint8_t code : directive.keys) keyboard::Push(code);
        break;
    case DirectiveKind::Poll:
        // Plain assignment loses nothing, because NextPoll runs directives only with no polls
        // left.
        grantedPolls = directive.polls;
        break;
    case DirectiveKind::Dump:
        WriteOrStop(directive, dumps::WriteRawFile(directive.file, ScreenMemory(), kScreenBytes));
        break;
    case DirectiveKind::Cells: {
        const auto& frame = platform::machine::CurrentFrame();
        const std::uint8_t* cells = frame.cells ? frame.cells() : nullptr;
        // Two cases end here: no cell function was handed over, or it gave no grid just now. Stop
        // does not return, so the write below has a non-null pointer.
        if (cells == nullptr) {
            runner::Stop(2, LinePrefix(directive) + "cannot write " + FileName(directive) +
                                ": the program has no cell grid at this moment");
        }
        WriteOrStop(directive, dumps::WriteRawFile(directive.file, cells, kScreenBytes));
        break;
    }
    case DirectiveKind::Png:
        WriteOrStop(directive, dumps::WritePngFile(directive.file, ScreenMemory(), platform::machine::Dac()));
        break;
    case DirectiveKind::Open: {
        std::string bytes;
        if (auto failure = files::ReadAtMost(std::string(directive.file), files::kPatternBytes, bytes)) {
            runner::Stop(2, LinePrefix(directive) + "cannot read " + FileName(directive) + ": " + *failure);
        }
        // A pattern the program refuses is the user's mistake, not the script's: said, and the run goes on.
        PatternAnswer answer = OfferPattern(directive.file, bytes);
        if (!answer.Taken) WriteErrorLine(answer.Text);
        break;
    }
    case DirectiveKind::Save:
        if (platform::machine::CurrentFrame().rle == nullptr) {
            runner::Stop(2, LinePrefix(directive) + "cannot write " + FileName(directive) +
                                ": the program has no frame to save");
        }
        WriteOrStop(directive, dumps::WriteTextFile(directive.file, platform::machine::CurrentFrame().rle({})));
        break;
    case DirectiveKind::Step:
    case DirectiveKind::Reset:
    case DirectiveKind::Random: {
        // As a refused pattern: the program's words on standard error, and the run goes on.
        const Request request = directive.kind == DirectiveKind::Step    ? Request::Step
                                : directive.kind == DirectiveKind::Reset ? Request::Reset
                                                                         : Request::Random;
        // For `step` and `reset` the seed is the 0 a Directive starts with; only `random` reads
        // one from the script.
        RequestAnswer answer = MakeRequest(request, directive.seed);
        if (!answer.Taken) WriteErrorLine(answer.Text);
        break;
    }
    case DirectiveKind::Status: {
        const auto& frame = platform::machine::CurrentFrame();
        if (frame.count == nullptr) {
            runner::Stop(2, LinePrefix(directive) + "cannot write " + FileName(directive) +
                                ": the program has no frame to count");
        }
        const platform::machine::FrameCount count = frame.count();
        WriteOrStop(directive, dumps::WriteTextFile(directive.file, "generation " + std::to_string(count.generation) +
                                                                        ", population " +
                                                                        std::to_string(count.population) + "\n"));
        break;
    }
    }
}

}  // namespace

namespace machine {

std::optional<std::string> LoadScript(std::string_view text, std::string_view name) {
    // Parsed into its own result first, so a script with a bad line returns before any of the
    // machine's state is touched.
    parser::ParseResult parsed = parser::ParseScript(text, name);
    if (parsed.error) return parsed.error;
    loaded = std::move(parsed.script);
    nextDirective = {};
    grantedPolls = 0;
    pollsMade = 0;
    gridRequests = 0;
    mouse = MouseReport{0, 0, 0};
    keyboard::Clear();
    // As at power-on: cleared screen memory, default palette, text mode.
    platform::machine::SwitchMode(kModeGraphics);
    platform::machine::SwitchMode(kModeText);
    return std::nullopt;
}

long long PollsMade() { return pollsMade; }

std::optional<std::string> LoadScriptFile(const std::string& path) {
    std::string text;
    if (auto error = parser::ReadScriptFile(path, text)) return error;
    return LoadScript(text, path);
}

}  // namespace machine

namespace runner {

const Script& Loaded() { return loaded; }

// With "mouse 10 20 1", "poll 2", "key 13", "poll 1", the first call runs two directives and
// leaves 1 poll granted, the second runs none, the third runs the key and the last poll, and the
// fourth stops the program. The count goes up first, so that message says poll 4.
MouseReport NextPoll() {
    ++pollsMade;
    while (grantedPolls == 0) {
        if (AtEnd(loaded, nextDirective)) {
            Stop(3, loaded.name + ": the script ran out at poll " + std::to_string(pollsMade) +
                        " while the program was still running");
        }
        Execute(NextDirective(loaded, nextDirective));
    }
    --grantedPolls;
    return mouse;
}

bool GridRequestFails() {
    // Requests count from 1, so with "nomemory 2" the first call gives false, the second true, and
    // from the third on the size test answers false before the array is indexed.
    ++gridRequests;
    return gridRequests <= static_cast<int>(loaded.failingGridRequests.size()) &&
           loaded.failingGridRequests[gridRequests - 1];
}

void Stop(int exitCode, const std::string& message) {
    WriteErrorLine(message);
    EndProgram(exitCode);
}

}  // namespace runner
}  // namespace platform::script
