#pragma once
// Icons drawn in code when they are first shown, at the size they are shown: a window that is
// never opened draws none of its pictures, and a larger request (a high-density screen) gets a
// picture drawn at that size rather than a small one scaled up.

#include <QIcon>
#include <functional>

class QPainter;

// draw paints the picture in a square of designSize x designSize units on a transparent
// background (antialiasing on); the painter is scaled to the size asked for. The icon offers
// sizes up to maxSize pixels, as an icon holding one pixmap of that size would.
QIcon DrawnIcon(int designSize, int maxSize, std::function<void(QPainter&)> draw);
