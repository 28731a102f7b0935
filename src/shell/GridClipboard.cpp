#include "shell/GridClipboard.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <memory>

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

// Everything of a document that its display and the pastes read. The preview takes it over
// before each paste at the target, so it starts from the document as it is now.
void CopyShownState(const TCharsetDocument& from, TCharsetDocument& to) {
  to.PixelPlane = from.PixelPlane;
  to.ColorRAM = from.ColorRAM;
  to.LineColors = from.LineColors;
  to.SetSettings(from.Settings());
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
  grid.Placement().Active = true;
  grid.Placement().Source = &clipboard;
  grid.Placement().Known = false;
  grid.Placement().Mode = mode;
  grid.DrawOverlay();
}

void MovePastePlacement(TC64CharsetGrid& grid, int x, int y, bool snapToCells) {
  if (!grid.Placement().Active || !grid.Placement().Source) return;
  const TC64CharSetClipBoard& source = *grid.Placement().Source;
  const QPoint p = grid.ScreenToPixel(QPoint(x, y));
  const int px = std::clamp(p.x(), 0, kDisplayWidth - 1);
  const int py = std::clamp(p.y(), 0, kDisplayHeight - 1);
  QPoint target;
  if (snapToCells) {
    const int column = p.x() >= kDisplayWidth ? kCellColumns - 1 : p.x() / 8;
    const int row = p.y() >= kDisplayHeight ? kCellRows - 1 : p.y() / 8;
    target = QPoint(8 * column, 8 * row);
    grid.Placement().Frame = QRect();  // the outline goes round the cells the content reaches
  } else {
    // A multicolor document is pasted in whole pairs, so the target starts on a pair.
    target = QPoint(grid.Document().Multicolor ? px & ~1 : px, py);
    grid.Placement().Frame = QRect(target, QSize(source.SpanX + 1, source.SpanY + 1));
  }
  grid.Placement().Pixel = target;
  grid.Placement().Cell = QPoint(target.x() / 8, target.y() / 8);
  // The target may reach past the display's edge; the paste clips there.
  const QPoint cellSpan = snapToCells ? QPoint(source.SpanX / 8, source.SpanY / 8)
                                      : QPoint((target.x() % 8 + source.SpanX) / 8,
                                               (target.y() % 8 + source.SpanY) / 8);
  grid.Placement().EndCell = grid.Placement().Cell + cellSpan;
  grid.Placement().Known = true;
  // The picture shows the paste done, by the same call the click makes, on a copy of the
  // document: what is seen is what the click gives, and the document stays as it is.
  if (!grid.Placement().Preview) grid.Placement().Preview = std::make_unique<TCharsetDocument>();
  CopyShownState(grid.Document(), *grid.Placement().Preview);
  PasteInMode(source, *grid.Placement().Preview, target.x(), target.y(), grid.Placement().Mode);
  grid.ShowChanges();
}

void CommitPastePlacement(TC64CharsetGrid& grid) {
  if (!grid.Placement().Active || !grid.Placement().Source) return;
  PasteInMode(*grid.Placement().Source, grid.Document(), grid.Placement().Pixel.x(),
              grid.Placement().Pixel.y(), grid.Placement().Mode);
  grid.Placement().End();  // the picture shows the document again
  grid.repaint();
}

void CancelPastePlacement(TC64CharsetGrid& grid) {
  grid.Placement().End();  // the picture shows the document again
  // Repaints what the preview showed differently from the document, and the outline.
  grid.ShowChanges();
}
