#include "shell/GridClipboard.h"

#include <QPoint>
#include <QRect>

#include "clipboard/C64CharSetClipBoard.h"
#include "view/CharsetGrid.h"

namespace {

TC64CharSetClipBoard::TRect WorkingRect(const TC64CharsetGrid& grid) {
  const QRect a = grid.WorkingArea();
  return {a.left(), a.top(), a.right(), a.bottom()};
}

void PasteInMode(const TC64CharSetClipBoard& clipboard, TCharsetDocument& doc, int x, int y,
                 int mode) {
  const int pixelWidth = doc.Multicolor ? 2 : 1;
  switch (mode) {
    case 1:
      clipboard.PasteOver(doc, x, y, pixelWidth);
      break;
    case 2:
      clipboard.PasteUnder(doc, x, y, pixelWidth);
      break;
    case 3:
      clipboard.PasteXOR(doc, x, y);
      break;
    default:
      clipboard.PasteAt(doc, x, y);
      break;
  }
}

void EndPlacement(TC64CharsetGrid& grid) {
  grid.PlacementActive = false;
  grid.PlacementKnown = false;
  grid.PlacementSource = nullptr;
}

}  // namespace

void CopyToClipboard(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard) {
  clipboard.CopyFrom(grid.Document(), WorkingRect(grid));
}

void CutToClipboard(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard) {
  clipboard.CutFrom(grid.Document(), WorkingRect(grid));
  grid.repaint();
}

void QuickPaste(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard, int mode) {
  // Without content of ours there is nothing to paste; the old content must not come back.
  if (!clipboard.Fetch(grid.Document())) return;
  const QRect a = grid.WorkingArea();
  PasteInMode(clipboard, grid.Document(), a.left(), a.top(), mode);
  grid.update();
}

void BeginPastePlacement(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard, int mode) {
  if (!clipboard.HasData()) return;
  // Fetch reads the clipboard again, so the placement uses what it holds now.
  clipboard.Fetch(grid.Document());
  grid.PlacementActive = true;
  grid.PlacementSource = &clipboard;
  grid.PlacementKnown = false;
  grid.PlacementMode = mode;
  grid.DrawOverlay();
}

void MovePastePlacement(TC64CharsetGrid& grid, int x, int y) {
  if (!grid.PlacementActive || !grid.PlacementSource) return;
  const QPoint p = grid.ScreenToPixel(QPoint(x, y));
  const int column = p.x() >= kDisplayWidth ? kCellColumns - 1 : p.x() / 8;
  const int row = p.y() >= kDisplayHeight ? kCellRows - 1 : p.y() / 8;
  grid.PlacementCell = QPoint(column, row);
  // The target may reach past the display's edge; the paste clips there.
  grid.PlacementEndCell =
      QPoint(grid.PlacementSource->SpanX / 8 + column, grid.PlacementSource->SpanY / 8 + row);
  grid.PlacementKnown = true;
  grid.DrawOverlay();
}

void CommitPastePlacement(TC64CharsetGrid& grid) {
  if (!grid.PlacementActive || !grid.PlacementSource) return;
  PasteInMode(*grid.PlacementSource, grid.Document(), 8 * grid.PlacementCell.x(),
              8 * grid.PlacementCell.y(), grid.PlacementMode);
  EndPlacement(grid);
  grid.repaint();
}

void CancelPastePlacement(TC64CharsetGrid& grid) {
  EndPlacement(grid);
  grid.DrawOverlay();
}
