// The library's place beside the program, and what `life ARGUMENT` opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/window/pattern_library.hpp"

namespace platform::window::library {
namespace {

// The library's folders are worked out from the program's own path by Folders, and are then what
// Resolve searches for a name and Names lists. This test covers the first step on text alone; the
// next one uses real files in a temporary folder.
TEST(PatternLibrary, IsLookedForBesideTheProgramAndBesideItsBinFolder) {
    EXPECT_EQ(Folders("/usr/bin/life"),
              (std::vector<std::string>{"/usr/bin/share/life/patterns", "/usr/bin/../share/life/patterns"}));
    EXPECT_EQ(Folders("build/life"),
              (std::vector<std::string>{"build/share/life/patterns", "build/../share/life/patterns"}));
    // Without a slash the program's folder is taken as the current one.
    EXPECT_EQ(Folders("life"), (std::vector<std::string>{"./share/life/patterns", "./../share/life/patterns"}));
    EXPECT_EQ(Folders("/life"), (std::vector<std::string>{"/share/life/patterns", "/../share/life/patterns"}));
}

TEST(PatternLibrary, AnExistingPathWinsElseAPlainNameIsALibraryFile) {
    // The process id keeps test runs at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("life-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "lib");
    std::ofstream(dir / "lib" / "glider.rle") << "x = 1, y = 1\no!\n";
    std::ofstream(dir / "lib" / "block.rle") << "x = 1, y = 1\no!\n";
    std::ofstream(dir / "lib" / "notes.txt") << "not a pattern\n";
    std::ofstream(dir / "glider") << "x = 1, y = 1\no!\n";
    // The missing folder comes first, so the search has to carry on past it.
    const std::vector<std::string> folders = {(dir / "missing").string(), (dir / "lib").string()};
    const std::string here = (dir / "glider").string();
    EXPECT_EQ(Resolve(here, folders), here);
    EXPECT_EQ(Resolve("glider", folders), (dir / "lib" / "glider.rle").string());  // no ./glider here
    EXPECT_EQ(Resolve("block", folders), (dir / "lib" / "block.rle").string());
    EXPECT_EQ(Resolve("nothing", folders), std::nullopt);
    // A name with a folder in it does not fall back to its last part, though block is in the
    // library.
    EXPECT_EQ(Resolve("sub/block", folders), std::nullopt);
    EXPECT_EQ(Resolve("..", folders), "..");  // it exists: a directory, which reading then refuses
    // Sorted, without the extension, and notes.txt is left out.
    EXPECT_EQ(Names(folders), (std::vector<std::string>{"block", "glider"}));
    EXPECT_TRUE(Names({(dir / "missing").string()}).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::window::library
