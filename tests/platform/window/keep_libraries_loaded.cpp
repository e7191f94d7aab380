// Preloaded into `life` by the real-window tests under the leak checker: libraries stay
// loaded to the end, so that what the GL drivers and the X libraries still hold at exit
// is seen as held (their globals are still there to point at it) rather than reported
// as leaked from a library that is gone and cannot even be named.
extern "C" int dlclose(void*) { return 0; }
