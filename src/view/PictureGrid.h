#pragma once
// TC64PictureGrid: the widget that shows a TC64PictureRenderer. It owns the renderer and an
// offscreen image in the window's own pixel format, never lets Qt erase its background, renders
// only the dirty rectangle when that is all that changed and copies only that part to the
// screen. Every property setter forwards to the renderer and, on a real change, repaints the
// whole control.
//
// Mouse input is not interpreted here: presses, moves, releases, double clicks and the wheel are
// passed on as signals carrying control coordinates, for the window that owns the grid.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "view/PictureRenderer.h"

class TC64PictureGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TC64PictureGrid(QWidget* parent = nullptr);
  ~TC64PictureGrid() override;

  TC64PictureRenderer& Renderer() { return FRenderer; }
  const TC64PictureRenderer& Renderer() const { return FRenderer; }

  // --- properties (rules in PictureRenderer.h) ---
  int BitsHigh() const { return FRenderer.BitsHigh(); }
  void SetBitsHigh(int value);
  int BitsWide() const { return FRenderer.BitsWide(); }
  void SetBitsWide(int value);
  void SetBitsSize(int wide, int high);
  TColor GridLineColor() const { return FRenderer.GridLineColor(); }
  void SetGridLineColor(TColor value);
  int GridLineWidth() const { return FRenderer.GridLineWidth(); }
  void SetGridLineWidth(int value);
  TC64GridStyle GridStyle() const { return FRenderer.GridStyle(); }
  void SetGridStyle(TC64GridStyle value);
  TColor MajorGridLineColor() const { return FRenderer.MajorGridLineColor(); }
  void SetMajorGridLineColor(TColor value);
  int MajorGridLineWidth() const { return FRenderer.MajorGridLineWidth(); }
  void SetMajorGridLineWidth(int value);
  int MajorGridStep() const { return FRenderer.MajorGridStep(); }
  void SetMajorGridStep(int value);
  virtual bool Multicolor() const { return FRenderer.Multicolor(); }
  virtual void SetMulticolor(bool value);
  int PixelSize() const { return FRenderer.PixelSize(); }
  void SetPixelSize(int value);
  int ViewX() const { return FRenderer.ViewX(); }
  void SetViewX(int value);
  int ViewY() const { return FRenderer.ViewY(); }
  void SetViewY(int value);
  void SetViewOrigin(int x, int y);
  TColor VoidColor() const { return FRenderer.VoidColor(); }
  void SetVoidColor(TColor value);
  TColor Palette(int index) const { return FRenderer.Palette(index); }

  // --- picture and coordinates ---
  uint8_t GetPixel(int x, int y) const { return FRenderer.GetPixel(x, y); }
  // Does not repaint; see TC64PictureRenderer::SetPixel.
  void SetPixel(int x, int y, int index) { FRenderer.SetPixel(x, y, index); }
  // These maps run at every mouse event and paint, hence inline.
  QPoint ScreenToPixel(const QPoint& point) const {
    const TGridPoint p = FRenderer.ScreenToPixel(point.x(), point.y());
    return {p.X, p.Y};
  }
  // QRect edges as numbers: left(), top(), right(), bottom() (inclusive, as QRect has them).
  QRect ScreenRectToPixelRect(const QRect& rect) const;
  QRect PixelRectToScreenRect(const QRect& rect) const {
    const TGridRect r =
        FRenderer.PixelRectToScreenRect({rect.left(), rect.top(), rect.right(), rect.bottom()});
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
  }

  // Renders the whole offscreen image, puts the control pixels of the picture rectangle `rect`
  // (inclusive) on the screen, then DoAfterPaint with the converted rectangle. The repaint flags
  // stay as they are.
  virtual void RefreshPixels(const QRect& rect);
  // RefreshPixels of picture row y, columns 0..BitsWide - 1.
  virtual void RefreshRow(int y);

  // The offscreen image: at least the control's size, never shrinking, in the format of the
  // backing store of the window it was last painted into (Format_RGB32 before, and wherever
  // the renderer cannot write that format). For tests and for readers of what was rendered.
  const QImage& OffscreenImage() const { return FImage; }
  // Gives the offscreen image's memory back (the next paint renders a new one in full), as a
  // hidden grid does by itself. With KeepOffscreenImage off, every paint gives it back when it
  // is done: for the documents the user is not working in, which would otherwise each keep an
  // image of their window's size for the rare paint when something uncovers them.
  void ReleaseOffscreenImage();
  bool KeepOffscreenImage() const { return FKeepImage; }
  void SetKeepOffscreenImage(bool keep);
  // What the last paint did, for tests: how many render and copy steps, and the rectangles.
  struct TPaintStats {
    int Paints = 0;
    int FullRenders = 0;
    int PartialRenders = 0;
    QRect LastRendered;  // control pixels, empty when the last paint rendered nothing
    QRect LastCopied;    // bounding box of what the last paint copied to the screen
  };
  const TPaintStats& PaintStats() const { return FStats; }

 signals:
  // After every paint (the client rectangle) and every RefreshPixels (the refreshed rectangle).
  void OnAfterPaint(TC64PictureGrid* sender, const QRect& rect);
  // Mouse input in control coordinates. Buttons: the one that changed for press, release and
  // double click; all held buttons for moves. A double click gives OnDblClick followed by
  // OnMouseDown for its second press (press, release, double click, press, release).
  void OnMouseDown(TC64PictureGrid* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   int x, int y);
  void OnMouseMove(TC64PictureGrid* sender, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, int x, int y);
  void OnMouseUp(TC64PictureGrid* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 int x, int y);
  void OnDblClick(TC64PictureGrid* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                  int x, int y);
  // Wheel steps: positive = away from the user (wheel up), in notches of 120 as Qt counts them.
  void OnMouseWheel(TC64PictureGrid* sender, int delta, Qt::KeyboardModifiers modifiers, int x,
                    int y);

 protected:
  virtual void DoAfterPaint(const QRect& rect);
  // Marks the repaint state stale and invalidates the whole control.
  void RequestFullRedraw();
  // The picture grid's own paint: grow the image, render full or dirty part, copy. Returns the
  // control region freshly copied from the offscreen image (subclasses draw overlays into it).
  QRegion PaintPicture(QPainter& painter, const QRegion& exposed, bool retainedTarget);
  // Copies `region` of the offscreen image onto the painter.
  void CopyToScreen(QPainter& painter, const QRegion& region);
  TRenderTarget ImageTarget() {
    return {FImage.bits(), FImage.width(), FImage.height(), FImage.bytesPerLine(),
            FImage.format() == QImage::Format_BGR888 ? pfBgr24 : pfXrgb32};
  }

  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // During a paint: true when it draws into a target that keeps what earlier paints left (the
  // window's backing store), false for a fresh one such as grab()'s pixmap, which must get
  // everything.
  bool IsRetainedTarget() const { return BackingStoreImage() != nullptr; }
  // During a paint into the window's backing store: its image; else null.
  const QImage* BackingStoreImage() const;

 private:
  void Changed(bool changed) {
    if (changed) RequestFullRedraw();
  }

  TC64PictureRenderer FRenderer;
  QImage FImage;
  bool FKeepImage = true;
  QSize FLastPaintSize{-1, -1};
  TPaintStats FStats;
};
