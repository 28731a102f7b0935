/*
 * Shows the character screen of a shared document in a scroll area, magnified by a zoom factor,
 * and turns mouse input into pixel and cell signals. The scroll bar values are the view's only
 * position: painting and hit testing both derive from them through Origin. A document notice goes
 * to Follow, which compares the visible cells with a remembered copy and asks for a repaint of
 * those that look different. The paint event then renders each rectangle of the requested region
 * by itself. Drawing on the screen is left to whoever receives the signals.
 */
#include "view/ScreenGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "document/C64Palette.h"
#include "render/ScreenRender.h"

TC64ScreenGrid::TC64ScreenGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setMouseTracking(true);
  // Qt no longer clears the background, so PaintArea has to cover its whole area, which its first
  // fill does.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

TC64ScreenGrid::~TC64ScreenGrid() {
  // The subscribed callback holds this widget's address and the document is shared, so it can
  // outlive the widget; the subscription must end here.
  if (FDocument && FListener) FDocument->Listeners().Unsubscribe(FListener);
}

void TC64ScreenGrid::SetDocument(std::shared_ptr<TCharsetDocument> document) {
  // Must come before FDocument is replaced, because FListener belongs to the old document's list.
  // An id of 0 stands for no subscription.
  if (FDocument && FListener) FDocument->Listeners().Unsubscribe(FListener);
  FDocument = std::move(document);
  FListener = FDocument ? FDocument->Listeners().Subscribe(
                              [this](const TDocumentChange& change) { Follow(change); })
                        : 0;
  UpdateScrollBars();
  viewport()->update();
}

void TC64ScreenGrid::SetZoom(int value) {
  value = std::clamp(value, kMinZoom, kMaxZoom);
  if (value == FZoom) return;
  FZoom = value;
  // Scroll values are in control pixels and are not rescaled with the zoom, only clamped to the
  // new range, so a different cell may end up at the top left.
  UpdateScrollBars();
  viewport()->update();
  emit OnZoomChange(this);
}

void TC64ScreenGrid::SetGrid(bool value) {
  if (value == FGrid) return;
  FGrid = value;
  viewport()->update();
}

QPoint TC64ScreenGrid::Origin() const {
  // Where the screen's top left corner lies in the viewport: zero or negative, since both bars
  // start at 0.
  return {-horizontalScrollBar()->value(), -verticalScrollBar()->value()};
}

bool TC64ScreenGrid::CellAt(QPoint pos, QPoint& cell) const {
  if (!FDocument || !FDocument->Screen) return false;
  const QPoint p = pos - Origin();
  // Tested before dividing, because division truncates toward zero and would turn -1 into cell 0.
  if (p.x() < 0 || p.y() < 0) return false;
  cell = {p.x() / CellPixels(), p.y() / CellPixels()};
  return FDocument->Screen->Contains(cell.x(), cell.y());
}

QPoint TC64ScreenGrid::PixelAt(QPoint pos) const {
  const QPoint p = pos - Origin();
  // Rounded down, so the points just left of or above the screen are not pixel 0.
  const auto down = [this](int v) { return v >= 0 ? v / FZoom : -((-v + FZoom - 1) / FZoom); };
  // With zoom 3, -1 and -3 give pixel -1 and -4 gives -2, while 0 to 2 give pixel 0.
  return {down(p.x()), down(p.y())};
}

QRect TC64ScreenGrid::CellRect(int col, int row) const {
  return {Origin() + QPoint(col * CellPixels(), row * CellPixels()),
          QSize(CellPixels(), CellPixels())};
}

QString TC64ScreenGrid::CellText(const TCharScreen& screen, int col, int row) {
  const TScreenCell& c = screen.At(col, row);
  // Code 10 with color 5 at column 3, row 1 reads "(3, 1) $0a (10) color 5".
  return QStringLiteral("(%1, %2) $%3 (%4) color %5")
      .arg(col)
      .arg(row)
      .arg(c.Code, 2, 16, QLatin1Char('0'))
      .arg(c.Code)
      .arg(c.Color);
}

void TC64ScreenGrid::UpdateScrollBars() {
  const TCharScreen* screen = FDocument ? FDocument->Screen.get() : nullptr;
  const int w = screen ? screen->Width() * CellPixels() : 0;
  const int h = screen ? screen->Height() * CellPixels() : 0;
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, w - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, h - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setSingleStep(CellPixels());
  verticalScrollBar()->setSingleStep(CellPixels());
}

QRect TC64ScreenGrid::VisibleCells() const {
  const TCharScreen* screen = FDocument ? FDocument->Screen.get() : nullptr;
  if (!screen) return {};
  const QRect view = viewport()->rect();
  const QPoint o = Origin();
  const int c0 = std::max(0, -o.x() / CellPixels()), r0 = std::max(0, -o.y() / CellPixels());
  // May name one column more than is visible: 320 pixels of view at scroll 0 with 16-pixel cells
  // give column 20, though 0 to 19 fill the view. The screen's width still limits it.
  const int c1 = std::min(screen->Width() - 1, (view.width() - o.x()) / CellPixels());
  const int r1 = std::min(screen->Height() - 1, (view.height() - o.y()) / CellPixels());
  return QRect(QPoint(c0, r0), QPoint(c1, r1));
}

void TC64ScreenGrid::Follow(const TDocumentChange& change) {
  const TCharScreen* screen = FDocument->Screen.get();
  FLastRepaint = QRegion();
  const QRect cells = VisibleCells();
  const QSize size = screen ? QSize(screen->Width(), screen->Height()) : QSize();
  // A stamp or a typed key changes a cell or two of the screen, yet the notice says only that
  // the screen changed: the cells shown at the last notice tell which ones look different.
  // Anything else (another size, scrolled, the settings) repaints what is visible.
  const bool known = screen && !change.Settings && size == FShownSize && cells == FShownArea;
  if ((change.Screen && !known) || change.Settings) {
    UpdateScrollBars();
    FLastRepaint = viewport()->rect();
  } else if (screen && (change.Screen || change.Characters.any())) {
    // Counts cells in the order FShownCells was filled, row by row. The copy is read only when
    // change.Screen is set, and this branch is then reached only if size and area match the copy,
    // so i stays in range.
    size_t i = 0;
    for (int row = cells.top(); row <= cells.bottom(); ++row)
      for (int col = cells.left(); col <= cells.right(); ++col, ++i)
        if (change.Characters[screen->At(col, row).Code] ||
            (change.Screen && !(FShownCells[i] == screen->At(col, row))))
          FLastRepaint += CellRect(col, row);
  }
  FShownSize = size;
  // The area as it was before UpdateScrollBars. If that moved the view, the next screen change
  // finds another area and repaints everything visible.
  FShownArea = cells;
  FShownCells.clear();
  // Without a screen the rectangle is the null one, whose bottom is above its top, so the loop
  // never touches the null pointer.
  for (int row = cells.top(); row <= cells.bottom(); ++row)
    for (int col = cells.left(); col <= cells.right(); ++col)
      FShownCells.push_back(screen->At(col, row));
  if (!FLastRepaint.isEmpty()) viewport()->update(FLastRepaint);
}

void TC64ScreenGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // Rectangle by rectangle: the cells of a changed character lie scattered over the view, and
  // their bounding rectangle would be most of it.
  const TCharsetBytes set = FDocument ? FDocument->PackCharset() : TCharsetBytes{};
  // Counts per paint event; a cell touched by two rectangles of the region counts twice.
  FPaintedCells = 0;
  for (const QRect& area : event->region()) PaintArea(painter, area, set);
}

void TC64ScreenGrid::PaintArea(QPainter& painter, const QRect& area, const TCharsetBytes& set) {
  painter.fillRect(area, palette().color(QPalette::Dark));
  if (!FDocument || !FDocument->Screen) return;
  const TCharScreen& screen = *FDocument->Screen;
  const int cell = CellPixels();
  const QPoint o = Origin();
  const int c0 = std::max(0, (area.left() - o.x()) / cell);
  const int r0 = std::max(0, (area.top() - o.y()) / cell);
  // QRect's right and bottom are inclusive, so the cell holding the area's last pixel is the last
  // one drawn.
  const int c1 = std::min(screen.Width() - 1, (area.right() - o.x()) / cell);
  const int r1 = std::min(screen.Height() - 1, (area.bottom() - o.y()) / cell);
  if (c1 < c0 || r1 < r0) return;
  FPaintedCells += (c1 - c0 + 1) * (r1 - r0 + 1);
  const TIndexImage indices = RenderScreenCells(set, screen, ScreenLookOf(FDocument->Settings()),
                                                c0, r0, c1 - c0 + 1, r1 - r0 + 1);
  QImage image(indices.Width * FZoom, indices.Height * FZoom, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint8_t* in = &indices.Pixels[size_t(y / FZoom) * size_t(indices.Width)];
    for (int x = 0; x < image.width(); ++x) {
      const TRgb c = PaletteColor(in[x / FZoom]);
      line[x] = qRgb(c.r, c.g, c.b);
    }
  }
  const QPoint at = o + QPoint(c0 * cell, r0 * cell);
  painter.drawImage(at, image);
  if (FGrid && cell >= 4) {
    painter.setPen(QColor(0x40, 0x40, 0x40));
    // Lines lie on a cell's first column and row, so one more than the cells closes the right and
    // bottom edges.
    for (int col = c0; col <= c1 + 1; ++col)
      painter.drawLine(at.x() + (col - c0) * cell, at.y(), at.x() + (col - c0) * cell,
                       at.y() + image.height() - 1);
    for (int row = r0; row <= r1 + 1; ++row)
      painter.drawLine(at.x(), at.y() + (row - r0) * cell, at.x() + image.width() - 1,
                       at.y() + (row - r0) * cell);
  }
}

void TC64ScreenGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TC64ScreenGrid::scrollContentsBy(int, int) {
  // Repaints everything, as Origin already reads the new bar values.
  viewport()->update();
}

void TC64ScreenGrid::mousePressEvent(QMouseEvent* event) {
  // Sent for a press anywhere in the viewport, before the cell signal, which needs a cell of the
  // screen.
  emit OnPixelMouseDown(this, event->position().toPoint(), event->button(), event->buttons(),
                        event->modifiers());
  QPoint cell;
  if (CellAt(event->position().toPoint(), cell))
    emit OnCellMouseDown(this, cell, event->button(), event->modifiers());
}

void TC64ScreenGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  emit OnPixelDoubleClick(this);
  // Qt sends a double click in place of the second press, so passing it on keeps quick clicks on
  // cells from getting lost.
  mousePressEvent(event);
}

void TC64ScreenGrid::mouseMoveEvent(QMouseEvent* event) {
  QPoint cell;
  const bool inside = CellAt(event->position().toPoint(), cell);
  // Mouse tracking makes this arrive with no button held, and also outside the screen, where
  // inside is false.
  emit OnPointerCell(this, cell, inside);
  emit OnPixelMouseMove(this, event->position().toPoint(), event->buttons());
  if (inside && event->buttons() != Qt::NoButton)
    emit OnCellMouseMove(this, cell, event->buttons(), event->modifiers());
}

void TC64ScreenGrid::mouseReleaseEvent(QMouseEvent* event) {
  emit OnPixelMouseUp(this, event->position().toPoint(), event->button(), event->buttons());
  QPoint cell;
  // The result is ignored so that a drag ending outside still gets its release. The cell may then
  // lie beyond the screen, or stay 0,0 when the pointer is left of or above it.
  CellAt(event->position().toPoint(), cell);
  emit OnCellMouseUp(this, cell, event->button());
}

void TC64ScreenGrid::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // One step per wheel event, however large its delta; SetZoom keeps the range.
    SetZoom(FZoom + (event->angleDelta().y() > 0 ? 1 : -1));
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

namespace {
// The charset window's zoom keys: +1, -1, or 0 for any other key.
int ZoomStep(const QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return 0;
  switch (event->key()) {
    case Qt::Key_Period:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return 1;
    case Qt::Key_Comma:
    case Qt::Key_Minus:
      return -1;
    default:
      return 0;
  }
}
}  // namespace

bool TC64ScreenGrid::event(QEvent* event) {
  // The same keys zoom the charset window through its menu; here they are this window's.
  if (event->type() == QEvent::ShortcutOverride && ZoomStep(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
    // shortcut.
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TC64ScreenGrid::keyPressEvent(QKeyEvent* event) {
  if (const int step = ZoomStep(event))
    SetZoom(FZoom + step);
  else
    QAbstractScrollArea::keyPressEvent(event);
}
