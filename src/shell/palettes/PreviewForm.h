#pragma once
// The floating "Preview" window: the whole display of one document window's grid (256 x 64
// picture pixels) at 1:1, 2:1 or 3:1, chosen in the window's own Scale box, with the part the
// document window shows outlined. A click or drag scrolls the document window so that the place
// under the pointer is in view, centred where the document allows.
//
// It never computes a color from the document: it owns a renderer of its own and copies into it
// the picture the grid's renderer holds (pixels, joined pairs, the multicolor flag), so it shows
// whatever rule the grid displays by. The grid says which picture pixels changed after each
// update of its picture (OnPictureChange); only those are copied, rendered and repainted here. A
// full render happens when the grid followed, the picture's mode or the scale changes.
//
// The main window tells it which grid to follow (the active document window's, or none); a grid
// that goes away leaves it empty.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "view/CharsetGrid.h"
#include "view/PictureRenderer.h"

class QComboBox;
class QScrollArea;

class TPreviewForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinScale = 1;
  static constexpr int kMaxScale = 3;
  // Blank space around the picture: the outline of a view that shows everything lies in it.
  static constexpr int kMargin = 2;
  // The window's size before the preferences give it one.
  static constexpr int kDefaultWidth = 300;
  static constexpr int kDefaultHeight = 140;

  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // The grid shown, or null for none (the window is then empty). The grid is not owned.
  TC64CharsetGrid* Grid() const { return FGrid; }
  void SetGrid(TC64CharsetGrid* grid);

  // 1..3 picture pixels per preview pixel side; the setter clamps. The setter keeps the window's
  // size (the preferences give both); a scale the user picks in the Scale box also grows the
  // window, as far as its screen allows, until the picture shows without scroll bars.
  int Scale() const { return FScale; }
  void SetScale(int scale);

  // The picture part of the preview as last rendered (no outline), 256 x 64 times the scale;
  // a null image while no grid is followed.
  const QImage& Image() const { return FImage; }
  // The widget that shows the picture: the picture's pixel (0, 0) lies at (kMargin, kMargin).
  QWidget* Canvas() const;
  // The picture pixels the document window shows (inclusive), as outlined; empty without a grid.
  QRect OutlinedRect() const { return FOutlined; }

  // What the paints did, for tests.
  struct TRenderStats {
    int FullRenders = 0;
    int PartialRenders = 0;
    QRect LastRendered;  // image pixels of the last render
  };
  const TRenderStats& RenderStats() const { return FStats; }

 signals:
  // A key typed while this window has the focus, for the tool and colour shortcuts, which work
  // here as they do in the document windows.
  void KeyTyped(QChar key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class TCanvas;
  friend class TCanvas;

  void Follow(TC64CharsetGrid* grid);
  void GrowToShowThePicture();
  void PictureChanged(const QRect& changed);
  void ViewChanged();
  // Copies picture rectangle `r` (inclusive, whole pairs) from the grid's renderer.
  void CopyPicture(const QRect& r);
  // Everything again: the flag, every pixel, a full render at the next paint.
  void CopyAll();
  void ScrollGridTo(const QPoint& canvasPoint);
  // Renders what is pending into the image (called by the canvas's paint).
  void RenderPending();
  QRect PictureToCanvas(const QRect& picture) const;
  QRect VisiblePicture() const;

  QPointer<TC64CharsetGrid> FGrid;
  QList<QMetaObject::Connection> FConnections;
  TC64PictureRenderer FRenderer;
  QImage FImage;
  int FScale = 1;
  bool FFullPending = true;
  QRect FPending;   // picture pixels to render at the next paint
  QRect FOutlined;  // picture pixels
  TRenderStats FStats;
  QComboBox* FScaleBox = nullptr;
  QScrollArea* FScroll = nullptr;
  TCanvas* FCanvas = nullptr;
};
