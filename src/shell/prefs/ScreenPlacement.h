#pragma once
// Windows come back where they were left, but the desktop may have changed since: a monitor
// unplugged, a smaller resolution. A window that would open wholly outside every screen could not
// be reached by the user, so its place is corrected before it is shown.

#include <QRect>
#include <span>

// The frame moved so that the user can reach it: unchanged when it overlaps any of the screens;
// otherwise moved onto the screen nearest to it, as far as needed to lie inside it (its top-left
// corner first when the frame is larger than the screen). The size never changes. With no screens
// the frame is returned as it is.
QRect BringOnScreen(const QRect& frame, std::span<const QRect> screens);
