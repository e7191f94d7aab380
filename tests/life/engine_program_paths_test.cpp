// Every engine path through the whole program against the plain walks: one script that
// runs the title, chooses frames, draws (on the frame's border too), runs, draws again
// into what a run left, places a pattern and runs it, with the cells and the screen
// written out at polls during every run; each path's files must equal the walks'.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "life/simd_path.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/script_builder.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::Script;

constexpr life::Path kPaths[] = {life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512,
                                 life::Path::Simd128};

// A run of `generations` polls with the cells and the screen written out at three of
// them (files named after `tag`), stopped by a key.
void Run(Script& s, const fs::path& dir, const std::string& tag, int generations) {
    s.Click(testsupport::kLance, testsupport::kMenuRow);
    for (int part = 0; part < 3; ++part) {
        s.Poll(generations / 3);
        s.Cells((dir / (tag + "-" + std::to_string(part) + ".cells")).string());
        s.Dump((dir / (tag + "-" + std::to_string(part) + ".screen")).string());
    }
    s.Poll(1).Key("27").Poll(3);
}

// Drags a frame from corner to corner.
void Frame(Script& s, int x1, int y1, int x2, int y2) {
    s.Click(testsupport::kCadre, testsupport::kMenuRow);
    s.At(x1, y1, 0, 2).At(x1, y1, 1, 2).At(x2, y2, 1, 2).At(x2, y2, 0, 2);
}

// Clicks on cells, then the right button to end drawing.
void Draw(Script& s, const std::vector<std::pair<int, int>>& cells) {
    s.Click(testsupport::kDessine, testsupport::kMenuRow);
    for (const auto& [x, y] : cells) s.Click(x, y);
    s.At(5, 5, 2, 2).At(5, 5, 0, 2);
}

// Half the cells of a 20 x 20 square from (x, y), each clicked once.
std::vector<std::pair<int, int>> Soup(int x, int y) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 200; ++i) cells.push_back({x + i % 20, y + (7 * (i % 20) + i / 20) % 20});
    return cells;
}

std::string ProgramScript(const fs::path& dir, const fs::path& pattern) {
    Script s;
    s.Poll(4).Cells((dir / "title.cells").string()).Dump((dir / "title.screen").string()).Poll(3);
    s.At(0, 0, 1, 1).At(0, 0, 0, 1);  // the title stopped after its generations
    Run(s, dir, "title-again", 9);  // the title's frame, run again from what it left
    Frame(s, 10, 20, 300, 180);
    std::vector<std::pair<int, int>> soup = Soup(60, 60);
    soup.insert(soup.end(), {{10, 50}, {10, 51}, {300, 90}, {150, 20}, {151, 180}, {11, 21}});  // on the border
    Draw(s, soup);
    Run(s, dir, "drawn", 30);
    Draw(s, {{100, 100}, {101, 100}, {102, 100}, {10, 60}, {200, 180}, {299, 179}});  // into what the run left
    Run(s, dir, "drawn-again", 15);
    Frame(s, 0, 0, 319, 199);  // the whole field, the text row included
    std::vector<std::pair<int, int>> whole = Soup(250, 170);
    whole.insert(whole.end(), {{0, 5}, {319, 7}, {40, 199}, {41, 198}, {42, 198}, {43, 198}});
    Draw(s, whole);
    Run(s, dir, "whole", 12);
    std::string text = s.Text() + "open " + pattern.string() + "\n";
    Script after;
    after.At(5, 5, 0, 3);  // the menu places the pattern
    Run(after, dir, "pattern", 30);
    Frame(after, 100, 50, 133, 83);  // a frame lower than 32 rows inside
    Draw(after, {{110, 60}, {111, 60}, {112, 60}, {112, 59}, {111, 58}});
    Run(after, dir, "small", 15);
    after.Click(testsupport::kFin, testsupport::kMenuRow);
    return text + after.Text();
}

TEST(EngineProgramPaths, EveryPathWritesTheWalksCellsAndScreensThroughTheWholeProgram) {
    const fs::path root = testsupport::MakeScratchFolder("engine-program");
    const fs::path pattern = root / "gun.rle";
    std::ofstream(pattern) << "#N Gosper glider gun\nx = 36, y = 9, rule = B3/S23\n"
                              "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
                              "obo$10bo5bo7bo$11bo3bo$12b2o!\n";
    auto runOn = [&](life::Path path) {
        const fs::path dir = root / life::PathName(path);
        fs::create_directories(dir);
        const testsupport::ProgramRun run = testsupport::RunWholeProgram(
            ProgramScript(dir, pattern), "engine-program", [path] { ASSERT_TRUE(life::ForcePath(path)); });
        EXPECT_EQ(run.exitCode, 0) << life::PathName(path);
        return dir;
    };
    const fs::path walks = runOn(life::Path::Reference);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(walks)) files.push_back(entry.path().filename());
    ASSERT_EQ(files.size(), 2u + 2u * 3u * 6u) << "every dump of the script was written";
    std::string missing;
    for (life::Path path : kPaths) {
        if (!life::PathAvailable(path)) {
            missing += std::string(" ") + life::PathName(path);
            continue;
        }
        const fs::path dir = runOn(path);
        for (const fs::path& file : files) {
            const std::vector<std::uint8_t> expected = testsupport::ReadBytes(walks / file);
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_TRUE(testsupport::ReadBytes(dir / file) == expected)
                << life::PathName(path) << ": " << file << " differs from the walks'";
        }
    }
    std::cout << "engine paths this CPU cannot run:" << (missing.empty() ? " none" : missing) << "\n";
    if (!::testing::Test::HasFailure()) fs::remove_all(root);  // kept for a look when a path differs
}

}  // namespace
