// Builds life-script scripts in the user's terms: screen columns and rows, clicks, pauses.
#pragma once

#include <string>

namespace testsupport {

class Script {
public:
    // The mouse at screen pixel (column, row) with the given buttons, for `polls` polls.
    Script& At(int column, int row, int buttons, int polls) {
        text_ += "mouse " + std::to_string(2 * column) + " " + std::to_string(row) + " " + std::to_string(buttons) +
                 "\n";
        return Poll(polls);
    }
    Script& Poll(long polls) {
        text_ += "poll " + std::to_string(polls) + "\n";
        return *this;
    }
    // Let the title run `generations` generations, then end it with the left button.
    Script& EndTitleAfter(int generations) {
        if (generations > 1) Poll(generations - 1);
        return At(0, 0, 1, 1).At(0, 0, 0, 1);
    }
    // Move there, rest, press and release, resting at every step: what a user's click is.
    Script& Click(int column, int row, int buttons = 1) {
        return At(column, row, 0, 2).At(column, row, buttons, 2).At(column, row, 0, 2);
    }
    Script& Key(const std::string& codes) {
        text_ += "key " + codes + "\n";
        return *this;
    }
    Script& Dump(const std::string& file) {
        text_ += "dump " + file + "\n";
        return *this;
    }
    Script& Cells(const std::string& file) {
        text_ += "cells " + file + "\n";
        return *this;
    }
    Script& Open(const std::string& file) { return Line("open " + file); }
    Script& Status(const std::string& file) { return Line("status " + file); }
    // The player's requests: made at the next poll, taken once the menu waits for a press.
    Script& Step() { return Line("step"); }
    Script& Reset() { return Line("reset"); }
    Script& Random(unsigned long long seed) { return Line("random " + std::to_string(seed)); }
    Script& Line(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Script& ClickFin() { return Click(160, 195); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Menu captions' positions, for clicks.
constexpr int kCadre = 20, kDessine = 70, kLance = 130, kFin = 160, kMenuRow = 195;

}  // namespace testsupport
