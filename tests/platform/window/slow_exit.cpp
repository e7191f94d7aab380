// Preloaded into `life` by the end test: a teardown at exit that takes longer than the
// watchdog's second (as a leak check or a driver's may), then writes "ended" to the file
// LIFE_SLOW_EXIT_MARK names. The mark is there only when the program ended by its own
// path: the watchdog's end skips every teardown.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

__attribute__((destructor)) static void SlowTeardown() {
    const char* mark = std::getenv("LIFE_SLOW_EXIT_MARK");
    if (mark == nullptr) return;
    usleep(1500 * 1000);
    int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, "ended\n", 6);
    (void)ignored;
    close(fd);
}
