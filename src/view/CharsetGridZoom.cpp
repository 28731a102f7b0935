// Zooming around a point: where the picture point under the pointer lies before and where the
// view must start after, in whole cells, since the grid scrolls by cells.
#include <cmath>

#include "view/CharsetGrid.h"

QPointF TC64CharsetGrid::PicturePointAt(QPoint control) const {
  const double z = std::max(1, PixelSize());
  return {ViewX() + (control.x() + 0.5) / z, ViewY() + (control.y() + 0.5) / z};
}

void TC64CharsetGrid::ScrollPictureTo(QPointF picture, QPoint control) {
  const double z = std::max(1, PixelSize());
  // The view origin that would put the point exactly there, rounded to the nearest cell; the
  // point then lies within half a cell of the place asked for. ScrollTo and the scroll bars'
  // range hold the result inside what can be shown.
  const double originX = picture.x() - (control.x() + 0.5) / z;
  const double originY = picture.y() - (control.y() + 0.5) / z;
  ScrollTo(int(std::lround(originX / 8)), int(std::lround(originY / 8)));
}
