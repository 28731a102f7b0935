// What the document window does as pixel editors do: zoom steps around the pointer or the focus.
#include "shell/ChildWin.h"
#include "view/CharsetGrid.h"
#include "view/ZoomSteps.h"

void TMDIChild::ZoomStepAt(int direction, QPoint anchor) {
  TC64CharsetGrid* grid = CharsetGrid();
  const int zoom = NextZoomStep(Zoom(), direction);
  if (zoom == Zoom()) return;
  const QPointF under = grid->PicturePointAt(anchor);
  SetZoom(zoom);
  grid->ScrollPictureTo(under, anchor);
  TrackPointer(PointerAt);  // the scroll may have put another pixel under the pointer
}

QPoint TMDIChild::KeyZoomAnchor() const {
  const TC64CharsetGrid* grid = CharsetGrid();
  const QRect shown = grid->rect();
  const QPoint centre = grid->PixelRectToScreenRect(grid->WorkingArea()).center();
  return shown.contains(centre) ? centre : shown.center();
}
