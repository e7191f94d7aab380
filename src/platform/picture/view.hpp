// Where the 320 x 200 picture goes in a window or on a page's canvas, and the way back
// from a point on it to the mouse driver's coordinates: the monitor's 4:3 shape (each
// pixel 1.2 times as tall as wide), centred, black bars where the output's shape
// differs; and the magnifier, which may show a part of the screen enlarged 2, 4 or 8
// times in the same rectangle, so that a cell is large enough to hit. The magnifier is a
// view only: the screen, saved pictures and the program never see it, and at 1x every
// point maps to the driver's coordinates exactly as WindowPointToDriver maps it. Both
// picture backends share it, so they look and point alike; the view they show through
// and the pointer's last place are kept here.
#pragma once

#include <string>

namespace platform::picture::view {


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


// --- The magnifier.


constexpr int kLevels[] = {1, 2, 4, 8};

// The part of the screen shown: 320 / zoom x 200 / zoom screen pixels from (x, y).
struct View {
    int zoom;
    int x;  // the screen column at the picture's left edge
    int y;  // the screen row at its top
};

// A point in output pixels (fractions allowed: a window point's centre).
struct Point {
    double x;
    double y;
};

View Whole();  // 1x, the whole screen
bool operator==(View a, View b);

// The screen rectangle the view shows.
Rect Source(View view);

// The centre of a window point in output pixels (the output may have more pixels than
// the window on a high-DPI display).
Point OutputPoint(int windowX, int windowY, Size window, Size output);

// The screen pixel under an output point, as driver coordinates, clamped to the view's
// edges (a point on a bar beside the picture gets the nearest pixel shown).
DriverPoint ToDriver(View view, Point point, Rect picture);

// `steps` levels in (positive) or out (negative), stopping at 1x and 8x, around the
// point: the screen pixel under it stays under it wherever the screen's edges allow.
View Step(View view, int steps, Point point, Rect picture);

// The pointer moved from `from` to `to`. Within the outer eighth of the picture (or
// beyond it), a move towards that edge carries the view along by as many screen pixels
// as the pointer crossed, so that what lies past the edge comes into view.
View Follow(View view, Point from, Point to, Rect picture);

// The whole factors to enlarge the view's pixels by, sharply, before the final smooth
// scale to `destination`: as PrescaleFactors does for the whole screen.
Size PrescaleFactors(View view, Rect destination);

// What a change of zoom says: "zoom 4x".
std::string Label(View view);

// The view the backend's picture is shown through; Whole() until set.
View Current();
void SetCurrent(View view);

// The current view stepped as Step does (0 steps: back to Whole()); the new view.
View ZoomCurrent(int steps, Point point, Rect picture);
// The current view moved as Follow moves it; true when it moved, so the caller redraws.
bool FollowCurrent(Point from, Point to, Rect picture);


// --- The pointer through the current view, for both backends.

// The driver's point under the pointer at `at` (output pixels); the view follows the
// pointer from its last place first, and a repaint is asked for when it moved.
DriverPoint Pointer(Point at, Rect picture);

// The current view zoomed `steps` levels (0: back to 1x) around `at`; a repaint is asked
// for; the words to say ("zoom 4x").
std::string Zoom(int steps, Point at, Rect picture);

}  // namespace platform::picture::view
