// Where the 320 x 200 picture goes in a window or on a page's canvas: the monitor's 4:3
// shape (each pixel 1.2 times as tall as wide), centred, black bars where the output's
// shape differs; and the way back from a point on it to the mouse driver's coordinates.
// Every backend with a picture shares it, so they all look and point alike.
#pragma once

namespace platform {

struct Size {
    int width;
    int height;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

struct DriverPoint {
    int x;  // 2 * column, 0-638
    int y;  // row, 0-199
};

// The largest 4:3 rectangle that fits in the output, centred.
Rect PictureRect(Size output);

// The window size to open with: the largest whole multiple of 320 x 240 that leaves
// room on the desktop for decorations and panels, or a smaller 4:3 size on a tiny one.
Size InitialWindowSize(Size usableDesktop);

// The integer factors by which to enlarge the picture with sharp pixel edges before a
// smooth final scale to `destination`: the enlarged picture is never smaller than the
// destination, so the final scale only shrinks (by less than half once the destination
// is at least 320 x 200) and every row looks the same height.
Size PrescaleFactors(Rect destination);

// The window point (in window coordinates; the output may have more pixels on a
// high-DPI display) as driver coordinates, clamped to the picture's edges.
DriverPoint WindowPointToDriver(int windowX, int windowY, Size window, Size output);

}  // namespace platform
