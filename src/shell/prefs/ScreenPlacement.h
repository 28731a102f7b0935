#pragma once
// Windows come back where they were left, but the desktop may have changed since: a monitor
// unplugged, a smaller resolution. A window that would open wholly outside every screen could not
// be reached by the user, so its place is corrected before it is shown.

#include <QRect>
#include <span>
#include <vector>

// The frame moved so that the user can reach it: unchanged when it overlaps any of the screens;
// otherwise moved onto the screen nearest to it, as far as needed to lie inside it (its top-left
// corner first when the frame is larger than the screen). The size never changes. With no screens
// the frame is returned as it is.
QRect BringOnScreen(const QRect& frame, std::span<const QRect> screens);

// The area of `areas` a frame belongs to: the one it shows most on, else the one BringOnScreen
// would take it onto; an empty rectangle when there are no areas.
QRect AreaFor(const QRect& frame, std::span<const QRect> areas);

// The frame moved into the available area (the screen without its panels) of the area it shows
// most on, or of BringOnScreen's nearest one when it shows on none, so that all of it lies inside.
// It keeps its size where that fits; a frame wider or taller than the area is shrunk to it when
// `shrink`, otherwise it keeps its size with its left or top edge at the area's. With no areas the
// frame is returned as it is.
QRect FitIntoArea(const QRect& frame, std::span<const QRect> areas, bool shrink);

// Places (frame top-left corners) for windows of the given frame sizes, in that order, beside a
// main window whose frame and client area are given, all within `area`: in columns running down
// from the top of the client area, the first right of the main window's frame and further ones
// farther right while the area has room; then left of the frame, going left; then inside the client
// area along its right edge, going left. A window that fits no column goes to the top of the
// area's right end, over whatever is there.
std::vector<QPoint> PlaceBeside(const QRect& mainFrame, const QRect& client,
                                std::span<const QSize> frames, const QRect& area);
