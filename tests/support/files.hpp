// Whole files as bytes, for comparing what the program wrote.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Empty when the file cannot be read.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new folder of this process's own under the tests' temporary folder: ctest runs
// tests side by side, each in a process of its own, so a fixed name would be shared.
inline std::filesystem::path MakeScratchFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / (stem + ".XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern;
    return pattern;
}

}  // namespace testsupport
