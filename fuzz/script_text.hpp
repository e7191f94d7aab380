// A parsed script written back as text, optionally with every FILE renamed and the polls
// bounded, so a fuzzed script can be run safely and quickly.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/parser.hpp"

namespace fuzzing {

struct Rewrite {
    // When not empty, every FILE becomes one of these, chosen by its first byte, so that an
    // input steers which one it writes.
    std::vector<std::string> fileNames;
    long long pollsEach = 0;       // when > 0: no `poll N` grants more than this
    long long pollsInAll = 0;      // when > 0: the script ends once this many are granted
};

inline std::string FormatScript(const platform::script::parser::Script& script, const Rewrite& rewrite = {}) {
    using platform::script::parser::DirectiveKind;
    std::string text;
    if (script.noMouse) text += "nomouse\n";
    for (int n = 0; n < 2; ++n) {
        if (script.failingGridRequests[n]) text += "nomemory " + std::to_string(n + 1) + "\n";
    }
    long long granted = 0;
    for (platform::script::parser::Cursor cursor; !AtEnd(script, cursor);) {
        platform::script::parser::Directive d = NextDirective(script, cursor);
        std::string line;
        switch (d.kind) {
        case DirectiveKind::Mouse:
            line = "mouse " + std::to_string(d.mouse.x) + " " + std::to_string(d.mouse.y) + " " +
                   std::to_string(d.mouse.buttons);
            break;
        case DirectiveKind::Key:
            line = "key";
            for (std::uint8_t code : d.keys) line += " " + std::to_string(code);
            break;
        case DirectiveKind::Poll: {
            long long polls = d.polls;
            if (rewrite.pollsEach > 0) polls = std::min(polls, rewrite.pollsEach);
            if (rewrite.pollsInAll > 0) {
                polls = std::min(polls, rewrite.pollsInAll - granted);
                if (polls <= 0) return text;
                granted += polls;
            }
            line = "poll " + std::to_string(polls);
            break;
        }
        case DirectiveKind::Step:
            line = "step";
            break;
        case DirectiveKind::Reset:
            line = "reset";
            break;
        case DirectiveKind::Random:
            line = "random " + std::to_string(d.seed);
            break;
        case DirectiveKind::Dump:
        case DirectiveKind::Cells:
        case DirectiveKind::Png:
        case DirectiveKind::Open:
        case DirectiveKind::Save:
        case DirectiveKind::Status: {
            line = d.kind == DirectiveKind::Dump    ? "dump "
                   : d.kind == DirectiveKind::Cells ? "cells "
                   : d.kind == DirectiveKind::Png   ? "png "
                   : d.kind == DirectiveKind::Open  ? "open "
                   : d.kind == DirectiveKind::Save  ? "save "
                                                    : "status ";
            if (rewrite.fileNames.empty()) {
                line += d.file;
            } else {
                auto first = static_cast<unsigned char>(d.file.empty() ? 0 : d.file[0]);
                line += rewrite.fileNames[first % rewrite.fileNames.size()];
            }
            break;
        }
        }
        // A CR that ends the last word stays part of it only if something follows it.
        if (line.back() == '\r') line += ' ';
        text += line + "\n";
    }
    return text;
}

}  // namespace fuzzing
