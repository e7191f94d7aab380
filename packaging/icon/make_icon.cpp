// make_icon SIZE FILE: writes the application icon, SIZE x SIZE pixels, as a PNG, with
// the header-only encoder the program's own pictures use.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>

#include "icon_art.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE FILE\n");
        return 2;
    }
    char* end = nullptr;
    long size = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || size < 8 || size > 1024) {
        std::fprintf(stderr, "make_icon: the size must be a number from 8 to 1024, not \"%s\"\n", argv[1]);
        return 2;
    }
    icon_art::Picture picture = icon_art::DrawIcon(static_cast<int>(size));
    constexpr int kChannels = 4;  // RGBA
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(argv[2], picture.size, picture.size, kChannels, picture.rgba.data(), kChannels * picture.size)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
