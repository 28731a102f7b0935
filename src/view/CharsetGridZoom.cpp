// Zooming around a point: where the picture point under the pointer lies before, and the view
// origin that puts its pixel under the pointer again after. The origin may then lie inside a
// cell; the bars go on counting whole cells and show the cell the view starts in.
#include <algorithm>
#include <cmath>

#include "view/CharsetGrid.h"

QPointF TC64CharsetGrid::PicturePointAt(QPoint control) const {
  const double z = std::max(1, PixelSize());
  return {ViewX() + (control.x() + 0.5) / z, ViewY() + (control.y() + 0.5) / z};
}

int TC64CharsetGrid::LastFirstCell(bool vertical) const {
  const int z = FZoom > 0 ? FZoom : PixelSize();
  const int block = vertical ? kCellRows - FBlockHeight : kCellColumns - FBlockWidth;
  const QScrollBar* bar = vertical ? FScrollerV : FScrollerH;
  if (!bar) return block;
  return std::min(block, vertical ? BarMaximum(height(), kDisplayHeight, z)
                                  : BarMaximum(width(), kDisplayWidth, z));
}

void TC64CharsetGrid::ScrollPictureTo(QPointF picture, QPoint control) {
  const int z = std::max(1, PixelSize());
  // Control point c shows picture pixel origin + c / z (ScreenToPixel), so exactly one origin
  // puts the pixel holding `picture` under it.
  const int pixelX = int(std::floor(picture.x())), pixelY = int(std::floor(picture.y()));
  int x = pixelX - control.x() / z;
  const int y = pixelY - control.y() / z;
  // A multicolor picture starts on an even column; one column aside keeps the pair under the
  // point, the pixel then a picture pixel off.
  if (PictureMulticolor() && x % 2 != 0) x += pixelX % 2 == 0 ? 1 : -1;
  ScrollToOrigin(x, y);
}

void TC64CharsetGrid::ScrollToOrigin(int x, int y) {
  x = std::clamp(x, 0, 8 * LastFirstCell(false));
  y = std::clamp(y, 0, 8 * LastFirstCell(true));
  if (x == ViewX() && y == ViewY() && FFirstColumn == x / 8 && FFirstRow == y / 8) return;
  FFirstColumn = x / 8;
  FFirstRow = y / 8;
  SetViewOrigin(x, y);
  UpdateScrollBars();
  DoViewChange();
}
