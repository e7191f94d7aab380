// The magnifier: the picture may show a part of the screen enlarged 2, 4 or 8 times, in
// the same 4:3 rectangle, so that a cell is large enough to hit. It is a view only: the
// screen, saved pictures and the program never see it, and at 1x every point maps to the
// driver's coordinates exactly as picture_layout's WindowPointToDriver maps it. Every
// backend with a picture shares it; the view they show through is kept here.
#pragma once

#include <string>

#include "platform/picture_layout.hpp"

namespace platform::magnifier {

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

}  // namespace platform::magnifier
