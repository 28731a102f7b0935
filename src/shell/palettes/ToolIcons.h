#pragma once
// The pictures of the fourteen tool buttons, drawn in code so they scale with nothing and need no
// resource files. Each is 25 x 25 pixels on a transparent background.

#include <QPixmap>

class QPainter;

inline constexpr int kToolIconSize = 25;

// The icon of tool 0..13 (Arrow, Select, Pen, Brush, Color Replacer, Spray Paint, Line, Flood
// Fill, Box, Filled Box, Ellipse, Filled Ellipse, Polygon, Push Brush); a null pixmap otherwise.
QPixmap ToolIcon(int tool);

// Draws the picture of tool 0..13 in a kToolIconSize square (nothing for other numbers).
void DrawToolIcon(QPainter& painter, int tool);
