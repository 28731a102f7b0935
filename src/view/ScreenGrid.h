#pragma once
// TC64ScreenGrid: the control that shows a document's screen as the C64 shows it, zoomed 1..8,
// with an optional cell grid, scroll bars and wheel scrolling. It shows a document it does not
// own and follows its change notices: a change of characters repaints only the visible cells
// that show one of them, a change of the screen or the settings repaints what is visible once.
// Mouse input arrives as signals in cell coordinates; what a click does is the shell's tools'.

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <memory>
#include <vector>

#include "document/CharsetDocument.h"

class TC64ScreenGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 8;

  explicit TC64ScreenGrid(QWidget* parent = nullptr);
  ~TC64ScreenGrid() override;

  void SetDocument(std::shared_ptr<TCharsetDocument> document);
  const std::shared_ptr<TCharsetDocument>& SharedDocument() const { return FDocument; }

  int Zoom() const { return FZoom; }
  void SetZoom(int value);  // clamped to 1..8; keeps the scroll bars in step
  bool Grid() const { return FGrid; }
  void SetGrid(bool value);

  // The screen pixels of one cell side at the present zoom.
  int CellPixels() const { return 8 * FZoom; }
  // The cell under a viewport point; false off the screen (or without one).
  bool CellAt(QPoint viewportPos, QPoint& cell) const;
  // The screen pixel (8 per cell side) under a viewport point, unclipped: a point off the screen
  // names a pixel off it, which the painting primitives skip.
  QPoint PixelAt(QPoint viewportPos) const;
  // Where a cell shows in the viewport.
  QRect CellRect(int col, int row) const;
  // What the pointer panel says of a cell: "(col, row) $hex (dec) color N".
  static QString CellText(const TCharScreen& screen, int col, int row);

  // The viewport region the last change notice asked to repaint (for tests and the benchmark).
  const QRegion& LastRepaint() const { return FLastRepaint; }
  // The cells the last paint rendered.
  int PaintedCells() const { return FPaintedCells; }

 signals:
  void OnCellMouseDown(TC64ScreenGrid* sender, QPoint cell, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers);
  void OnCellMouseMove(TC64ScreenGrid* sender, QPoint cell, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers);
  void OnCellMouseUp(TC64ScreenGrid* sender, QPoint cell, Qt::MouseButton button);
  // Every press, move and release in the viewport, as viewport points (PixelAt names the
  // pixel), on the screen or off it: the pixel tools follow a drag past the screen's edge as the
  // charset window's do, and a pending polygon follows the pointer with no button held. The
  // second press of a double click comes as OnPixelDoubleClick and then OnPixelMouseDown.
  void OnPixelMouseDown(TC64ScreenGrid* sender, QPoint pos, Qt::MouseButton button,
                        Qt::MouseButtons held, Qt::KeyboardModifiers modifiers);
  void OnPixelDoubleClick(TC64ScreenGrid* sender);
  void OnPixelMouseMove(TC64ScreenGrid* sender, QPoint pos, Qt::MouseButtons buttons);
  // `held`: the buttons still down after this one went up.
  void OnPixelMouseUp(TC64ScreenGrid* sender, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held);
  // The pointer moved onto a cell (inside) or off the screen.
  void OnPointerCell(TC64ScreenGrid* sender, QPoint cell, bool inside);
  void OnZoomChange(TC64ScreenGrid* sender);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Follow(const TDocumentChange& change);
  // The cells (columns and rows) the viewport shows, whole or in part.
  QRect VisibleCells() const;
  void PaintArea(QPainter& painter, const QRect& area, const TCharsetBytes& set);
  void UpdateScrollBars();
  QPoint Origin() const;  // the viewport position of cell (0, 0)

  std::shared_ptr<TCharsetDocument> FDocument;
  int FListener = 0;
  int FZoom = 2;
  bool FGrid = false;
  QRegion FLastRepaint;
  // The screen's size and its visible cells as they were at the last notice.
  QSize FShownSize;
  QRect FShownArea;
  std::vector<TScreenCell> FShownCells;
  int FPaintedCells = 0;
};
