// Preloaded into `life` by the start-signal test: raises the signal named by
// RAISE_AT_SDL_INIT (TERM or INT) just as the program starts SDL, the moment before the
// window system exists, then lets SDL start as usual.
#include <dlfcn.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int SDL_Init(std::uint32_t flags) {
    using Init = int (*)(std::uint32_t);
    static Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    if (const char* name = std::getenv("RAISE_AT_SDL_INIT")) raise(std::strcmp(name, "INT") == 0 ? SIGINT : SIGTERM);
    return real ? real(flags) : -1;
}
