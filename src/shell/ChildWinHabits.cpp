// What the document window does as pixel editors do: zoom steps around the pointer or the focus,
// panning with Space or the middle button, picking a color source.
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "editing/PaintSurface.h"
#include "editing/Painting.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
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
  const QRect focus = grid->PixelRectToScreenRect(grid->WorkingArea());
  // The block's top left corner stays put and the block grows or shrinks from it: a focus in
  // the view's first cell keeps the view on whole cells, as the view shows at the start.
  if (shown.contains(focus.topLeft())) return focus.topLeft();
  return shown.contains(focus.center()) ? focus.center() : shown.center();
}

// --- panning ---

bool TMDIChild::PanPress(Qt::MouseButton button, QPoint at) {
  if (PanFrom) return true;  // a second button during a pan changes nothing
  if (button != Qt::MiddleButton && !(SpaceHeld && button == Qt::LeftButton)) return false;
  PanFrom = at;
  PanButton = button;
  PanFirstCell = {CharsetGrid()->FirstColumn(), CharsetGrid()->FirstRow()};
  ShowPanCursor();
  return true;
}

bool TMDIChild::PanMove(QPoint at) {
  if (!PanFrom) return false;
  // The picture follows the pointer: dragging to the right shows what lies to the left. The
  // view scrolls by whole cells, so it moves once the drag has covered half a cell.
  const double cell = 8.0 * std::max(1, Zoom());
  const QPoint moved = at - *PanFrom;
  CharsetGrid()->ScrollTo(PanFirstCell.x() - int(std::lround(moved.x() / cell)),
                          PanFirstCell.y() - int(std::lround(moved.y() / cell)));
  return true;
}

bool TMDIChild::PanRelease(Qt::MouseButton button) {
  if (!PanFrom) return false;
  if (button == PanButton) {
    PanFrom.reset();
    PanButton = Qt::NoButton;
    ShowPanCursor();
  }
  return true;
}

bool TMDIChild::PanKey(const QKeyEvent* event) {
  if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) return false;
  if (event->isAutoRepeat()) return true;
  SpaceHeld = event->type() == QEvent::KeyPress;
  ShowPanCursor();
  return true;
}

void TMDIChild::ShowPanCursor() {
  if (PanFrom)
    CharsetGrid()->setCursor(Qt::ClosedHandCursor);
  else if (SpaceHeld)
    CharsetGrid()->setCursor(Qt::OpenHandCursor);
  else
    CharsetGrid()->unsetCursor();
}

// --- picking a color source ---

void TMDIChild::PickColorSourceAt(QPoint pixel) {
  PickColorSourceOn(TCharsetSurface(Document()), pixel);
}

void TMDIChild::PickColorSourceOn(const TPaintSurface& surface, QPoint pixel) {
  if (!surface.Contains(pixel.x(), pixel.y())) return;
  const TCharsetDocument& doc = Document();
  uint8_t slot = PickColor(surface, pixel.x(), pixel.y());
  // A set pixel of a hi-res set shows the cell's color, which is the paint color's source. In ECM
  // the picker already names the cell's background, one of four sources.
  if (!doc.Multicolor && !doc.Settings().Ecm && slot != 0) slot = 3;
  if (slot == 3) {
    const uint8_t color = surface.CellColor(pixel.x(), pixel.y());
    // The cell's color with its kind (under the C64 rule bit 3), so painting keeps the kind.
    if (color != GetSlotColor(3)) MainForm->SetSlotColor(3, color & 15);
  }
  TColorForm& colors = MainForm->EnsureColorForm();
  for (int windowSlot = 0; windowSlot < int(kWindowToColorSlot.size()); ++windowSlot)
    if (kWindowToColorSlot[size_t(windowSlot)] == slot) colors.SelectSlot(windowSlot);
  MainForm->RepaintColorForm();
}

// --- marks over the picture ---

void TMDIChild::ApplyViewOptions() {
  const TGlobalOptions& o = MainForm->GlobalOptions();
  CharsetGrid()->SetCellNumbers(TC64CharsetGrid::TCellNumbers(std::clamp(o.CellNumbers, 0, 2)));
  ShowHoverCell();
}

void TMDIChild::ShowHoverCell() {
  TC64CharsetGrid* grid = CharsetGrid();
  std::optional<QPoint> cell;
  if (PointerAt && MainForm->GlobalOptions().HoverHighlight && grid->rect().contains(*PointerAt)) {
    const QPoint p = grid->ScreenToPixel(*PointerAt);
    if (p.x() >= 0 && p.y() >= 0 && p.x() < kDisplayWidth && p.y() < kDisplayHeight)
      cell = QPoint(p.x() / 8, p.y() / 8);
  }
  grid->SetHoverCell(cell);
}
