/*
 * Converts pointer positions to cells of 8 x 8 pixels and passes them to the host, which keeps the
 * selection.
 */
#include "shell/tools/SelectTool.h"

#include <algorithm>

#include "document/CharsetDocument.h"

namespace {

// The clamp turns a pixel off the display into an edge cell: x = -20 gives -2, then column 0.
QPoint CellOf(QPoint pixel) {
  return {std::clamp(pixel.x() / 8, 0, kCellColumns - 1),
          std::clamp(pixel.y() / 8, 0, kCellRows - 1)};
}

}  // namespace

void TSelectTool::Press(TToolHost& host, const TToolContext&, const TToolEvent& event) {
  if (!(event.Held & Qt::LeftButton)) return;
  host.ConfineCursor();
  const QPoint cell = CellOf(host.PixelAt(event.Control));
  host.StartSelection(cell.x(), cell.y());
}

void TSelectTool::Move(TToolHost& host, const TToolEvent& event) {
  if (!(event.Held & Qt::LeftButton)) return;
  host.AutoScroll(event.Control);
  const QPoint cell = CellOf(host.PixelAt(event.Control));
  host.DragSelection(cell.x(), cell.y());
}
