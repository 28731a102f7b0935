#pragma once
// The pictures of the tool buttons as pixmaps, 25 x 25 pixels on a transparent background; what
// each shows is its tool's row in the tool table (src/shell/tools/ToolTable.cpp).

#include <QPixmap>

inline constexpr int kToolIconSize = 25;

// The icon of tool 0..kToolCount - 1; a null pixmap for other numbers.
QPixmap ToolIcon(int tool);
