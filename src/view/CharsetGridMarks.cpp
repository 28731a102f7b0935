// Marks over the picture beside the outline: the frame round the cell under the pointer and the
// cells' character numbers. Both are drawn over what a paint copies from the image, never into
// it, so the picture and its repaints stay as they are; the numbers cost nothing while off.
#include <QPainter>

#include "view/CharsetGrid.h"

void TC64CharsetGrid::SetHoverCell(std::optional<QPoint> cell) {
  if (cell == FHoverCell) return;
  update(HoverRegion(FHoverCell) | HoverRegion(cell));
  FHoverCell = cell;
}

void TC64CharsetGrid::SetCellNumbers(TCellNumbers numbers) {
  if (numbers == FCellNumbers) return;
  FCellNumbers = numbers;
  update();
}

QRegion TC64CharsetGrid::HoverRegion(std::optional<QPoint> cell) const {
  if (!cell) return {};
  const QRect r = PixelRectToScreenRect(
      QRect(QPoint(8 * cell->x(), 8 * cell->y()), QPoint(8 * cell->x() + 7, 8 * cell->y() + 7)));
  // A band two pixels wide along the cell's edges: white outside, black inside.
  QRegion band(r);
  const QRect inner = r.adjusted(2, 2, -2, -2);
  if (inner.isValid()) band -= QRegion(inner);
  return band;
}

QRegion TC64CharsetGrid::PaintMarks(QPainter& painter, const QRegion& fresh, const QRegion& exposed,
                                    bool retained) {
  QRegion copied;
  if (retained && FHoverCell != FScreenHover) {
    // The old frame is on the screen where nothing was copied: copy it away first.
    copied = ((HoverRegion(FScreenHover) | HoverRegion(FHoverCell)) - fresh) & exposed;
    CopyToScreen(painter, copied);
  }
  const QRegion drawn = fresh | copied;
  painter.save();
  painter.setClipRegion(drawn);
  const int zoom = PixelSize();
  if (FCellNumbers != cnNone && zoom >= 3) {
    QFont font = painter.font();
    font.setPixelSize(std::clamp(zoom * 2, 7, 14));
    painter.setFont(font);
    const QRect shown = drawn.boundingRect();
    for (int row = 0; row < kCellRows; ++row) {
      for (int column = 0; column < kCellColumns; ++column) {
        const QRect cell = PixelRectToScreenRect(
            QRect(QPoint(8 * column, 8 * row), QPoint(8 * column + 7, 8 * row + 7)));
        if (!cell.intersects(shown)) continue;
        const int n = CharacterAtCell(FDocument->ViewMode(), column, row);
        const QString text = FCellNumbers == cnHex
                                 ? QString::number(n, 16).toUpper().rightJustified(2, QChar('0'))
                                 : QString::number(n);
        // White digits on a black shadow read on every color.
        const QRect place = cell.adjusted(2, 1, 0, 0);
        painter.setPen(Qt::black);
        painter.drawText(place.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
        painter.setPen(Qt::white);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, text);
      }
    }
  }
  if (FHoverCell) {
    const QRegion band = HoverRegion(FHoverCell);
    const QRect r = band.boundingRect();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& part : band) painter.fillRect(part, Qt::white);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    for (const QRect& part : band& QRegion(inner)) painter.fillRect(part, Qt::black);
  }
  painter.restore();
  FScreenHover = FHoverCell;
  return copied;
}
