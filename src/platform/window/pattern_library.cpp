// The library: one folder of .rle files, found relative to the executable so that the
// build folder's program and an installed one each find their own.
#include "platform/window/pattern_library.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::window::library {
namespace {

// Locates pattern files by trying candidate folders in order. Folders turns an executable's path,
// which OwnExecutable can supply, into such a list, and both Names and Resolve walk a list front
// to back. Names stops at the first folder with a pattern in it, while Resolve goes on until a
// file matches.
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::vector<std::string> Folders(std::string_view executable) {
    const std::size_t slash = executable.rfind('/');
    // "/opt/bin/life" gives "/opt/bin" and a bare "life" gives "."; "/life" gives an empty string,
    // so the appended "/share" still starts at the root.
    const std::string folder(slash == std::string_view::npos || slash == 0 ? std::string_view(slash == 0 ? "" : ".")
                                                                           : executable.substr(0, slash));
    return {folder + "/share/life/patterns", folder + "/../share/life/patterns"};
}

std::string OwnExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::vector<std::string> Names(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::vector<std::string> names;
        std::error_code error;
        // A folder that cannot be opened sets error and yields an empty range, so the next one is
        // tried.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".rle") names.push_back(entry.path().stem().string());
        }
        if (!names.empty()) {
            std::sort(names.begin(), names.end());
            return names;
        }
    }
    return {};
}

std::optional<std::string> Resolve(const std::string& argument, const std::vector<std::string>& folders) {
    // Tested first, so a file in the current directory wins over a library pattern called the
    // same.
    if (Exists(argument)) return argument;
    if (argument.empty() || argument.find('/') != std::string::npos || argument.starts_with('.')) return std::nullopt;
    for (const std::string& folder : folders) {
        std::string path = folder + "/" + argument + ".rle";
        if (Exists(path)) return path;
    }
    return std::nullopt;
}

}  // namespace platform::window::library
