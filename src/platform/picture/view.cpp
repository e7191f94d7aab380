// Pure geometry of the picture in its output, testable alone, with two pieces of state:
// the view shown and the pointer's last place. The view moves by whole screen pixels, so
// its pixels keep whole-pixel edges on the screen's grid.
#include "platform/picture/view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/picture/screen.hpp"
#include "platform/platform.hpp"

namespace platform::picture::view {

namespace {

// The screen as a monitor showed it: its pixels stretched over a 4:3 tube.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kShownWidth = kScreenWidth;
constexpr int kShownHeight = kScreenWidth * kAspectHeight / kAspectWidth;

int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

Rect PictureRect(Size output) {
    if (output.width <= 0 || output.height <= 0) return Rect{0, 0, 0, 0};
    int width = output.width;
    int height = output.height;
    // Rounded to the nearest pixel; both roundings stay inside the output.
    if (output.width * kAspectHeight >= output.height * kAspectWidth) {
        width = (output.height * kAspectWidth + kAspectHeight / 2) / kAspectHeight;
    } else {
        height = (output.width * kAspectHeight + kAspectWidth / 2) / kAspectWidth;
    }
    return Rect{(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Size InitialWindowSize(Size usableDesktop) {
    // Room for the title bar and borders the window manager adds.
    int roomWidth = usableDesktop.width - std::max(32, usableDesktop.width / 20);
    int roomHeight = usableDesktop.height - std::max(48, usableDesktop.height / 20);
    int multiple = std::min(roomWidth / kShownWidth, roomHeight / kShownHeight);
    if (multiple >= 1) return Size{kShownWidth * multiple, kShownHeight * multiple};
    double scale = std::min(static_cast<double>(roomWidth) / kShownWidth,
                            static_cast<double>(roomHeight) / kShownHeight);
    int width = std::max(4, static_cast<int>(kShownWidth * scale));
    return Size{width, width * kAspectHeight / kAspectWidth};
}

Size PrescaleFactors(Rect destination) {
    return Size{std::max(1, CeilDiv(destination.width, kScreenWidth)),
                std::max(1, CeilDiv(destination.height, kScreenHeight))};
}

DriverPoint WindowPointToDriver(int windowX, int windowY, Size window, Size output) {
    Rect picture = PictureRect(output);
    if (window.width <= 0 || window.height <= 0 || picture.width <= 0) return DriverPoint{0, 0};
    // The centre of the window point, in output pixels.
    double outputX = (windowX + 0.5) * output.width / window.width;
    double outputY = (windowY + 0.5) * output.height / window.height;
    double column = std::floor((outputX - picture.x) * kScreenWidth / picture.width);
    double row = std::floor((outputY - picture.y) * kScreenHeight / picture.height);
    int clampedColumn = static_cast<int>(std::clamp(column, 0.0, kScreenWidth - 1.0));
    int clampedRow = static_cast<int>(std::clamp(row, 0.0, kScreenHeight - 1.0));
    return DriverPoint{2 * clampedColumn, clampedRow};
}


// --- The magnifier.

namespace {

View current{1, 0, 0};

int Width(View view) { return kScreenWidth / view.zoom; }
int Height(View view) { return kScreenHeight / view.zoom; }

int LevelIndex(int zoom) {
    for (int i = 0; i < static_cast<int>(std::size(kLevels)); ++i) {
        if (kLevels[i] >= zoom) return i;
    }
    return static_cast<int>(std::size(kLevels)) - 1;
}

// How many view pixels lie between the picture's edge and the point, unclamped. The
// expression is WindowPointToDriver's, so that 1x maps exactly as it does.
int Offset(double point, int pictureStart, int pictureSize, int viewSize) {
    return static_cast<int>(std::floor((point - pictureStart) * viewSize / pictureSize));
}

View Clamped(View view) {
    view.x = std::clamp(view.x, 0, kScreenWidth - Width(view));
    view.y = std::clamp(view.y, 0, kScreenHeight - Height(view));
    return view;
}

// One axis of Follow: the view's start moved by the pointer's crossing of view pixels,
// when it moves towards an edge inside that edge's band.
int FollowAxis(int start, double from, double to, int pictureStart, int pictureSize, int viewSize) {
    const double band = pictureSize / 8.0;
    const int crossed = Offset(to, pictureStart, pictureSize, viewSize) - Offset(from, pictureStart, pictureSize, viewSize);
    if (crossed > 0 && to >= pictureStart + pictureSize - band) return start + crossed;
    if (crossed < 0 && to < pictureStart + band) return start + crossed;
    return start;
}

}  // namespace

View Whole() { return View{1, 0, 0}; }

bool operator==(View a, View b) { return a.zoom == b.zoom && a.x == b.x && a.y == b.y; }

Rect Source(View view) { return Rect{view.x, view.y, Width(view), Height(view)}; }

Point OutputPoint(int windowX, int windowY, Size window, Size output) {
    if (window.width <= 0 || window.height <= 0) return Point{0, 0};
    return Point{(windowX + 0.5) * output.width / window.width, (windowY + 0.5) * output.height / window.height};
}

DriverPoint ToDriver(View view, Point point, Rect picture) {
    if (picture.width <= 0 || picture.height <= 0) return DriverPoint{0, 0};
    const int column = std::clamp(Offset(point.x, picture.x, picture.width, Width(view)), 0, Width(view) - 1);
    const int row = std::clamp(Offset(point.y, picture.y, picture.height, Height(view)), 0, Height(view) - 1);
    return DriverPoint{2 * (view.x + column), view.y + row};
}

View Step(View view, int steps, Point point, Rect picture) {
    const int index = std::clamp(LevelIndex(view.zoom) + steps, 0, static_cast<int>(std::size(kLevels)) - 1);
    View next{kLevels[index], 0, 0};
    if (next.zoom == view.zoom || picture.width <= 0 || picture.height <= 0) return Clamped(view);
    const DriverPoint under = ToDriver(view, point, picture);
    // The offset of the point in the new view, clamped as ToDriver clamps, so that the
    // same pixel is under it: the new start is that pixel less the offset.
    next.x = under.x / 2 - std::clamp(Offset(point.x, picture.x, picture.width, Width(next)), 0, Width(next) - 1);
    next.y = under.y - std::clamp(Offset(point.y, picture.y, picture.height, Height(next)), 0, Height(next) - 1);
    return Clamped(next);
}

View Follow(View view, Point from, Point to, Rect picture) {
    if (view.zoom == 1 || picture.width <= 0 || picture.height <= 0) return view;
    view.x = FollowAxis(view.x, from.x, to.x, picture.x, picture.width, Width(view));
    view.y = FollowAxis(view.y, from.y, to.y, picture.y, picture.height, Height(view));
    return Clamped(view);
}

Size PrescaleFactors(View view, Rect destination) {
    return Size{std::max(1, (destination.width + Width(view) - 1) / Width(view)),
                std::max(1, (destination.height + Height(view) - 1) / Height(view))};
}

std::string Label(View view) { return "zoom " + std::to_string(view.zoom) + "x"; }

View Current() { return current; }

void SetCurrent(View view) { current = Clamped(View{kLevels[LevelIndex(view.zoom)], view.x, view.y}); }

View ZoomCurrent(int steps, Point point, Rect picture) {
    SetCurrent(steps == 0 ? Whole() : Step(current, steps, point, picture));
    return current;
}

bool FollowCurrent(Point from, Point to, Rect picture) {
    const View followed = Follow(current, from, to, picture);
    if (followed == current) return false;
    SetCurrent(followed);
    return true;
}


namespace {
Point lastPointer{0, 0};
}  // namespace

DriverPoint Pointer(Point at, Rect picture) {
    if (FollowCurrent(lastPointer, at, picture)) screen::RequestRepaint();
    lastPointer = at;
    return ToDriver(Current(), at, picture);
}

std::string Zoom(int steps, Point at, Rect picture) {
    View view = ZoomCurrent(steps, at, picture);
    screen::RequestRepaint();
    return Label(view);
}

}  // namespace platform::picture::view
