#include "view/PictureGrid.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

QRect ToQRect(const TGridRect& r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}
TGridRect FromQRect(const QRect& r) {
  return {r.left(), r.top(), r.right(), r.bottom()};
}

// The offscreen image's format for a window whose backing store has `screen`: the same where the
// renderer can write it, so that copying to the window is a plain copy of memory. The 32-bit
// formats all take the renderer's words with their alpha all ones.
QImage::Format OffscreenFormatFor(QImage::Format screen) {
  switch (screen) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_BGR888:
      return screen;
    default:
      return QImage::Format_RGB32;
  }
}

}  // namespace

TC64PictureGrid::TC64PictureGrid(QWidget* parent) : QWidget(parent) {
  // All drawing comes from the offscreen image: Qt must not clear the control first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // The format of the backing stores of X11 and the offscreen platform; the first paint into a
  // window changes it if that window's differs.
  FImage = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
}

TC64PictureGrid::~TC64PictureGrid() = default;

void TC64PictureGrid::RequestFullRedraw() {
  FRenderer.RequestFullRedraw();
  update();
}

void TC64PictureGrid::SetBitsHigh(int value) {
  Changed(FRenderer.SetBitsHigh(value));
}
void TC64PictureGrid::SetBitsWide(int value) {
  Changed(FRenderer.SetBitsWide(value));
}
void TC64PictureGrid::SetBitsSize(int wide, int high) {
  Changed(FRenderer.SetBitsSize(wide, high));
}
void TC64PictureGrid::SetGridLineColor(TColor value) {
  Changed(FRenderer.SetGridLineColor(value));
}
void TC64PictureGrid::SetGridLineWidth(int value) {
  Changed(FRenderer.SetGridLineWidth(value));
}
void TC64PictureGrid::SetGridStyle(TC64GridStyle value) {
  Changed(FRenderer.SetGridStyle(value));
}
void TC64PictureGrid::SetMajorGridLineColor(TColor value) {
  Changed(FRenderer.SetMajorGridLineColor(value));
}
void TC64PictureGrid::SetMajorGridLineWidth(int value) {
  Changed(FRenderer.SetMajorGridLineWidth(value));
}
void TC64PictureGrid::SetMajorGridStep(int value) {
  Changed(FRenderer.SetMajorGridStep(value));
}
void TC64PictureGrid::SetMulticolor(bool value) {
  Changed(FRenderer.SetMulticolor(value));
}
void TC64PictureGrid::SetPixelSize(int value) {
  Changed(FRenderer.SetPixelSize(value));
}
void TC64PictureGrid::SetViewX(int value) {
  Changed(FRenderer.SetViewX(value));
}
void TC64PictureGrid::SetViewY(int value) {
  Changed(FRenderer.SetViewY(value));
}
void TC64PictureGrid::SetViewOrigin(int x, int y) {
  Changed(FRenderer.SetViewOrigin(x, y));
}
void TC64PictureGrid::SetVoidColor(TColor value) {
  Changed(FRenderer.SetVoidColor(value));
}

QRect TC64PictureGrid::ScreenRectToPixelRect(const QRect& rect) const {
  return ToQRect(FRenderer.ScreenRectToPixelRect(FromQRect(rect)));
}

void TC64PictureGrid::RefreshPixels(const QRect& rect) {
  const QRect screen = PixelRectToScreenRect(rect);
  FRenderer.Render(ImageTarget());
  // Qt draws only inside paint events: "at once" is a synchronous repaint of that rectangle,
  // which copies it from the image just rendered (nothing is pending for it).
  repaint(screen);
  DoAfterPaint(screen);
}

void TC64PictureGrid::RefreshRow(int y) {
  RefreshPixels(QRect(QPoint(0, y), QPoint(BitsWide() - 1, y)));
}

void TC64PictureGrid::DoAfterPaint(const QRect& rect) {
  emit OnAfterPaint(this, rect);
}

const QImage* TC64PictureGrid::BackingStoreImage() const {
  // Qt paints a widget by redirecting it: into the window's backing store (an image that keeps
  // what earlier paints left) for the screen, into a fresh pixmap or image for grab() and
  // render(), which must then receive the whole control.
  QPoint offset;
  const QPaintDevice* target = redirected(&offset);
  QBackingStore* store = backingStore();
  if (target == nullptr || store == nullptr || target != store->paintDevice() ||
      target->devType() != QInternal::Image)
    return nullptr;
  return static_cast<const QImage*>(target);
}

void TC64PictureGrid::CopyToScreen(QPainter& painter, const QRegion& region) {
  // The image is opaque and, on the screen, in the backing store's format: with Source, Qt
  // copies the rows as they are.
  const QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : region) painter.drawImage(r.topLeft(), FImage, r);
  painter.setCompositionMode(mode);
}

QRegion TC64PictureGrid::PaintPicture(QPainter& painter, const QRegion& exposed,
                                      bool retainedTarget) {
  const int w = width(), h = height();
  ++FStats.Paints;
  // 1. Grow the image to the control, never shrink it, and give it the window's format; the
  // whole control must then be drawn.
  QImage::Format format = FImage.format();
  if (retainedTarget) {
    if (const QImage* store = BackingStoreImage()) format = OffscreenFormatFor(store->format());
  }
  if (FImage.width() < w || FImage.height() < h || FImage.format() != format) {
    FImage = QImage(std::max(FImage.width(), w), std::max(FImage.height(), h), format);
    FRenderer.RequestFullRedraw();
    update();
  }
  // 2. A new size renders everything.
  if (QSize(w, h) != FLastPaintSize) FRenderer.RequestFullRedraw();
  FLastPaintSize = QSize(w, h);
  // 3. Render.
  const bool full = FRenderer.FullRedrawPending();
  const bool dirty = FRenderer.Dirty();
  QRect dirtyRect;
  if (full) {
    FRenderer.Render(ImageTarget());
    ++FStats.FullRenders;
    FStats.LastRendered = FImage.rect();
  } else if (dirty) {
    const TGridRect r =
        FRenderer.PaintDirtyRect(std::min(w, FImage.width()), std::min(h, FImage.height()));
    if (r.Right > r.Left) {
      FRenderer.RenderRect(ImageTarget(), r);
      dirtyRect = QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      ++FStats.PartialRenders;
    }
    FStats.LastRendered = dirtyRect;
  } else {
    FStats.LastRendered = QRect();
  }
  // 4. Copy: only the dirty rectangle when that is all that changed, else the whole image (a
  // paint with nothing pending copies without rendering).
  QRegion copy;
  if (dirty && !full && retainedTarget) {
    copy = QRegion(dirtyRect);
    // A paint asked for a smaller region than the change: show the rest next time.
    const QRegion missing = copy.subtracted(exposed);
    if (!missing.isEmpty()) update(missing);
    copy &= exposed;
  } else {
    copy = exposed & QRegion(FImage.rect());
    if (!retainedTarget) copy = QRegion(rect());
  }
  CopyToScreen(painter, copy);
  FStats.LastCopied = copy.boundingRect();
  // 5. Clean.
  FRenderer.ClearRepaintState();
  if (!FKeepImage) ReleaseOffscreenImage();
  return copy;
}

void TC64PictureGrid::ReleaseOffscreenImage() {
  if (FImage.width() <= 1 && FImage.height() <= 1) return;
  // A 1 x 1 image keeps the format the last window asked for; the next paint brings the size
  // back and, with it, a full render.
  FImage = QImage(1, 1, FImage.format());
  FLastPaintSize = QSize(-1, -1);
  FRenderer.RequestFullRedraw();
}

void TC64PictureGrid::SetKeepOffscreenImage(bool keep) {
  FKeepImage = keep;
  if (!keep) ReleaseOffscreenImage();
}

void TC64PictureGrid::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  ReleaseOffscreenImage();
}

void TC64PictureGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  PaintPicture(painter, event->region(), IsRetainedTarget());
  painter.end();
  DoAfterPaint(rect());
}

void TC64PictureGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TC64PictureGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit OnMouseMove(this, event->buttons(), event->modifiers(), p.x(), p.y());
}

void TC64PictureGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TC64PictureGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click as this event alone. The tools expect the
  // double click first and then the press it belongs to, so both are passed on, in that order.
  const QPoint p = event->position().toPoint();
  emit OnDblClick(this, event->button(), event->modifiers(), p.x(), p.y());
  emit OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TC64PictureGrid::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  emit OnMouseWheel(this, delta, event->modifiers(), p.x(), p.y());
  event->accept();
}
