// The two-tone outline: a frame that shows on every color of the picture, since a frame drawn by
// exclusive-or with one color is faint where the picture is dark (blue over black).
#include <QImage>
#include <QPainter>

#include "view/CharsetGrid.h"

namespace {

// Diagonal black and white dashes, 4 pixels each. The brush is anchored at the control's origin,
// so a part of the frame repainted alone joins the rest seamlessly.
const QBrush& DashBrush() {
  static const QBrush brush = [] {
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile.setPixel(x, y, ((x + y) / 4) % 2 ? 0xFF000000 : 0xFFFFFFFF);
    return QBrush(tile);
  }();
  return brush;
}

}  // namespace

void TC64CharsetGrid::SetOverlayStyle(TOverlayStyle style) {
  if (style == FOverlayStyle) return;
  FOverlayStyle = style;
  update(OutlineRegion(FOverlay));
}

void TC64CharsetGrid::PaintTwoToneOutline(QPainter& painter, const TOverlay& overlay) {
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBrushOrigin(0, 0);
  const QColor color(int(overlay.Color & 0xFF), int(overlay.Color >> 8 & 0xFF),
                     int(overlay.Color >> 16 & 0xFF));
  for (const QRect& r : OutlineRegion(overlay)) {
    if (overlay.Kind == okFocus)
      painter.fillRect(r, color);
    else
      painter.fillRect(r, DashBrush());
  }
}
