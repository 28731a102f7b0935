#pragma once
// TC64CharsetGrid: the control that shows and edits one character set. It shows a document it
// does not own (SetDocument; several grids may show one and each follows every change notice),
// shows its 32 x 8 display cells (256 x 64 display pixels, which are the picture pixels of the
// picture grid) zoomed and scrolled by whole cells (by picture pixels after a zoom around a
// point), writes the display colors into the picture
// before every paint, keeps the character focus and the selection, and marks the focus block,
// the selection or a pending paste target with an outline drawn over the picture by exclusive-or.
//
// Events are Qt signals named as the program's events (OnSelectionChange, OnSetCharFocus,
// OnViewChange, OnModifiedChanged); each carries the grid as sender and fires after the state
// changed. Mouse input arrives as the picture grid's signals (OnMouseDown, ...).
//
// Cell rectangles (selection, working area in cells) are QRects whose left/top/right/bottom are
// the inclusive cell columns and rows; pixel rectangles likewise in display pixels.

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScrollBar>
#include <memory>
#include <optional>
#include <string>

#include "document/CharsetDocument.h"
#include "view/PasteTarget.h"

class QPainter;
#include "view/PictureGrid.h"

class TC64CharsetGrid : public TC64PictureGrid {
  Q_OBJECT

 public:
  explicit TC64CharsetGrid(QWidget* parent = nullptr);
  ~TC64CharsetGrid() override;

  // The document shown. A grid starts with a fresh one of its own until SetDocument gives it the
  // one to show; it listens to the document's change notices (TCharsetDocument::NotifyChanged)
  // and shows each change (ShowChanges). Code that changes the data without a notice calls
  // ShowChanges (or update() or repaint()) on the grid afterwards; the next paint shows exactly
  // what changed.
  TCharsetDocument& Document() { return *FDocument; }
  const TCharsetDocument& Document() const { return *FDocument; }
  const std::shared_ptr<TCharsetDocument>& SharedDocument() const { return FDocument; }
  // Shows another document (not null): the view follows its flags and repaints.
  void SetDocument(std::shared_ptr<TCharsetDocument> document);
  // After the document's data or flags were replaced from outside (load, import, undo of a
  // whole state): takes Multicolor and ViewMode over into the view (block size, focus alignment)
  // and repaints. Paint does the same check, so forgetting it only costs the alignment.
  void SyncFromDocument();
  // After the document's data changed (or may have): brings the picture up to date and asks for
  // a repaint of exactly the control pixels that now look different, and of the overlay's old
  // and new outline if it moved. Asks for nothing when nothing shows a change, so a mouse step
  // that paints over what is there costs no paint. `now` paints before returning.
  void ShowChanges(bool now = false);

  // --- document settings as properties ---
  uint8_t GlobalBackgroundColor() const { return FDocument->GlobalBackgroundColor; }
  void SetGlobalBackgroundColor(uint8_t value);  // repaints only while LineBasedColor is off
  uint8_t GlobalColor1() const { return FDocument->GlobalColor1; }
  void SetGlobalColor1(uint8_t value);  // likewise
  uint8_t GlobalColor2() const { return FDocument->GlobalColor2; }
  void SetGlobalColor2(uint8_t value);  // likewise
  uint8_t PaintColor() const { return FDocument->PaintColor; }
  void SetPaintColor(uint8_t value);  // store only
  uint8_t D024() const { return FDocument->D024; }
  void SetD024(uint8_t value);  // repaints in ECM only
  // Slot 0..2 as the three setters above, kD024Slot SetD024, any other slot PaintColor.
  uint8_t SlotColor(int slot) const { return FDocument->SlotColor(slot); }
  void SetSlotColor(int slot, uint8_t value);
  bool LineBasedColor() const { return FDocument->LineBasedColor; }
  void SetLineBasedColor(bool value);  // repaints when changed
  bool OverrideColor() const { return FDocument->OverrideColor; }
  void SetOverrideColor(bool value);  // store only
  bool Multicolor() const override { return FDocument->Multicolor; }
  void SetMulticolor(bool value) override;  // document and picture; repaints when changed
  // Multicolor documents only: each cell shows the kind its color RAM bit 3 gives it, as on the
  // C64. The picture then runs in hi-res with the multicolor cells' pairs joined, since one row
  // holds both kinds. Document and picture; repaints when changed.
  bool C64ColorRule() const { return FDocument->C64ColorRule; }
  void SetC64ColorRule(bool value);
  // Extended color mode (turns Multicolor off; SetMulticolor(true) turns it off): the 256 cells
  // show the 64 images on the four backgrounds. Document and picture; repaints when changed.
  bool Ecm() const { return FDocument->Settings().Ecm; }
  void SetEcm(bool value);
  TCharsetViewMode ViewMode() const { return FDocument->ViewMode(); }
  // When changed: stores, UpdateBlockSize, repaints. The data are not rearranged.
  void SetViewMode(TCharsetViewMode value);
  bool Modified() const { return FDocument->Modified(); }

  // --- view properties ---
  bool FocusEnabled() const { return FFocusEnabled; }
  void SetFocusEnabled(bool value);  // repaints when changed
  // 0 until first set; the setter clamps to 1..16, sets PixelSize and runs UpdateScrollBars.
  int Zoom() const { return FZoom; }
  void SetZoom(int value);
  QScrollBar* ScrollerH() const { return FScrollerH; }
  void SetScrollerH(QScrollBar* bar);  // store, then UpdateScrollBars; forgotten when destroyed
  QScrollBar* ScrollerV() const { return FScrollerV; }
  void SetScrollerV(QScrollBar* bar);

  // --- scrolling by whole display cells ---
  // The cell column and row the view starts in. A zoom around a point (ScrollPictureTo) may put
  // the view origin a few picture pixels into that cell (CellOffset); everything else scrolls by
  // whole cells and ends on a cell's corner.
  int FirstColumn() const { return FFirstColumn; }
  int FirstRow() const { return FFirstRow; }
  // The view origin's picture pixels past 8 x (FirstColumn, FirstRow): 0..7 each, 0, 0 unless a
  // zoom around a point left the view there.
  QPoint CellOffset() const { return {ViewX() - 8 * FFirstColumn, ViewY() - 8 * FFirstRow}; }
  // Clamps to 0..32 - block width and 0..8 - block height; on a change (a cell offset going back
  // to 0 counts) sets the view origin to 8 x (column, row), runs UpdateScrollBars and fires
  // OnViewChange.
  void ScrollTo(int column, int row);
  void ScrollBy(int dx, int dy) { ScrollTo(FFirstColumn + dx, FFirstRow + dy); }
  void SetFirstColumn(int column) { ScrollTo(column, FFirstRow); }
  void SetFirstRow(int row) { ScrollTo(FFirstColumn, row); }
  // Ranges, shows or hides the two bars from the zoom and the control's size; lowers the first
  // column and row where the bars' new maximum demands it. The bars' signals are blocked while
  // the grid sets them, so no valueChanged comes back from these changes.
  void UpdateScrollBars();
  // The picture point under control point `control`, with the fraction of the pixel it falls in
  // (a point at a pixel's centre gives x.5).
  QPointF PicturePointAt(QPoint control) const;
  // Scrolls so that the picture pixel holding point `picture` lies under control point
  // `control`, the view origin on any picture pixel (an even one in a multicolor picture, where
  // the pixel's pair stays under the point), or as near as the view's limits allow
  // (CharsetGridZoom.cpp). For zooming around the pointer: the pixel under it stays under it.
  void ScrollPictureTo(QPointF picture, QPoint control);
  // Control rectangle (inclusive) of the whole picture, limited to the control's size.
  QRect VisiblePictureRect() const;

  // --- the picture ---
  // The display color of every display pixel into the picture (only the even columns in
  // multicolor without the C64 color RAM rule; with it every column, a pair's two alike, and the
  // multicolor cells' pairs joined). Called at the start of every paint; callers reading the
  // picture call it first. Returns at once when nothing it reads has changed since it last ran.
  void ComputeDisplayColors();

  // --- focus and selection (all positions are display cells: column 0..31, row 0..7) ---
  int FocusColumn() const { return FFocusColumn; }
  int FocusRow() const { return FFocusRow; }
  QPoint Focus() const { return {FFocusColumn, FFocusRow}; }
  int BlockWidth() const { return FBlockWidth; }
  int BlockHeight() const { return FBlockHeight; }
  bool SelectionActive() const { return FSelectionActive; }
  QRect Selection() const { return FSelection; }  // meaningful while SelectionActive
  QPoint Anchor() const { return {FAnchorColumn, FAnchorRow}; }

  void SetCharFocus(int column, int row);
  // dx, dy each -1, 0 or 1; wrap 0 wraps to the next or previous row, 1 on the same row, 2 (or
  // anything else) not at all.
  void MoveFocus(int dx, int dy, int wrapMode);
  // Drops any selection, then focuses the cell under control point (x, y).
  void FocusAtPoint(int x, int y);
  // Scrolls so the block at (column, row) is visible; false (and nothing) while focus is off.
  bool ScrollIntoView(int column, int row);
  void StartSelection(int column, int row);
  void DragSelection(int column, int row);
  // Shift (cells) or Ctrl (byBlocks) with an arrow key; the focus itself does not move.
  void ExtendSelection(int dx, int dy, bool byBlocks);
  void SetSelection(int left, int top, int right, int bottom);
  // -1 while a selection is active or focus is off; else the character (1x1) or block number.
  int FocusedIndex() const;
  void UpdateBlockSize();
  // The working area in display pixels (inclusive): the selection if active, else the focus
  // block. Effects, cut, copy and quick paste act on it.
  QRect WorkingArea() const;
  // The same in display cells.
  QRect WorkingCells() const;

  // --- paste placement, set by the clipboard commands; DrawOverlay after changing it ---
  TPasteTarget& Placement() { return FPlacement; }
  const TPasteTarget& Placement() const { return FPlacement; }

  // --- overlay ---
  // Shows the overlay the current state asks for (paste target, else selection, else focus
  // block): repaints the old outline's region and the new one's; nothing when it is unchanged.
  void DrawOverlay();
  // Removes the overlay from the screen (a repaint of its outline region).
  void EraseOverlay();
  // What the overlay should show now; Color 0 and an empty rectangle when nothing.
  enum TOverlayKind { okFocus, okSelection, okPaste };
  struct TOverlay {
    bool Visible = false;
    QRect Rect;        // control pixels, inclusive
    TColor Color = 0;  // $00BBGGRR
    int PenWidth = 1;
    TOverlayKind Kind = okFocus;
    bool operator==(const TOverlay&) const = default;
  };
  TOverlay WantedOverlay() const;
  // The overlay currently drawn (or to be drawn by the pending paint).
  const TOverlay& DrawnOverlay() const { return FOverlay; }
  bool OverlayDrawn() const { return FOverlay.Visible; }
  // Zoom x 2 div 3 from zoom 3 on, else 1.
  int OverlayPenWidth() const { return FZoom >= 3 ? FZoom * 2 / 3 : 1; }
  // The control pixels an outline covers: a band PenWidth wide centred on the rectangle's edges.
  static QRegion OutlineRegion(const TOverlay& overlay);
  // How the outline is drawn: by exclusive-or with its color (the default), or so that it shows
  // on any color: the selection and the paste target in black and white dashes, the focus block
  // in its color alike on all sides (CharsetGridFrames.cpp).
  enum TOverlayStyle { osXor, osTwoTone };
  // Marks beside the outline (CharsetGridMarks.cpp), off until set: a black and white frame
  // round the display cell under the pointer, and each cell's character number in small digits
  // (TCellNumbers) from zoom 3 on, where they fit.
  void SetHoverCell(std::optional<QPoint> cell);
  std::optional<QPoint> HoverCell() const { return FHoverCell; }
  enum TCellNumbers { cnNone, cnHex, cnDecimal };
  void SetCellNumbers(TCellNumbers numbers);
  TCellNumbers CellNumbers() const { return FCellNumbers; }
  // The control pixels the hover frame covers (empty without one).
  QRegion HoverRegion(std::optional<QPoint> cell) const;
  TOverlayStyle OverlayStyle() const { return FOverlayStyle; }
  void SetOverlayStyle(TOverlayStyle style);

 signals:
  void OnSelectionChange(TC64CharsetGrid* sender);
  void OnSetCharFocus(TC64CharsetGrid* sender);
  void OnViewChange(TC64CharsetGrid* sender);
  // The Modified flag of the document shown moved.
  void OnModifiedChanged(TC64CharsetGrid* sender);
  // After ComputeDisplayColors wrote the picture anew (the document or how it is shown had
  // changed): `changed` holds the picture pixels whose value or pair joining changed
  // (inclusive; empty when none did, e.g. only the picture's multicolor flag moved). For views
  // that mirror the picture, such as the preview.
  void OnPictureChange(TC64CharsetGrid* sender, const QRect& changed);

 protected:
  virtual void DoSelectionChange();
  virtual void DoViewChange();
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Repaint() { update(); }
  // Whether the picture shows every pixel two columns wide: multicolor without the rule.
  bool PictureMulticolor() const {
    return FDocument->Multicolor && !FDocument->C64ColorRule && !FDocument->Settings().Ecm;
  }
  void SetFocusStored(int column, int row);
  // The largest first column (vertical: row) the view may start at: the block's limit, and the
  // scroll bar's range while the grid has a bar for that direction.
  int LastFirstCell(bool vertical) const;
  // Sets the view origin to picture pixel (x, y), held to what the view may show, with the first
  // cell the one it lies in; fires OnViewChange on a change.
  void ScrollToOrigin(int x, int y);
  // The scroll bar's maximum for a picture `size` pixels long in a control `extent` long; 0
  // when all of it fits and the bar hides.
  static int BarMaximum(int extent, int size, int zoom) {
    return extent < size * zoom - 1 ? (size * zoom - 1 - extent) / (8 * zoom) + 1 : 0;
  }

  // Where each display pixel of the document's view mode is stored, row by row
  // ([dy * kDisplayWidth + dx]): ComputeDisplayColors reads the plane in display order, and the
  // document's maps are laid out column by column.
  const uint16_t* RowMajorPlaneIndex() const;

  void Listen();
  std::shared_ptr<TCharsetDocument> FDocument;
  // After FDocument, so they end while it still exists.
  TDocumentSubscription FListener;          // FDocument's change notices
  TDocumentSubscription FModifiedListener;  // its Modified flag
  TPasteTarget FPlacement;
  int FFirstColumn = 0;
  int FFirstRow = 0;
  int FBlockWidth = 1;
  int FBlockHeight = 1;
  bool FFocusEnabled = true;
  QPointer<QScrollBar> FScrollerH;
  QPointer<QScrollBar> FScrollerV;
  int FZoom = 0;
  int FFocusColumn = 0;
  int FFocusRow = 0;
  bool FSelectionActive = false;
  QRect FSelection;
  int FAnchorColumn = 0;
  int FAnchorRow = 0;
  // Draws the outline of `overlay` in the two-tone style, inside the painter's clip.
  static void PaintTwoToneOutline(QPainter& painter, const TOverlay& overlay);
  TOverlayStyle FOverlayStyle = osXor;
  // Draws the marks into the freshly copied region `fresh`, first copying what an old hover
  // frame left outside it; returns the region copied now.
  QRegion PaintMarks(QPainter& painter, const QRegion& fresh, const QRegion& exposed,
                     bool retained);
  std::optional<QPoint> FHoverCell;
  std::optional<QPoint> FScreenHover;  // what the screen shows after the last paint
  TCellNumbers FCellNumbers = cnNone;
  TOverlay FOverlay;        // what DrawOverlay last asked for
  TOverlay FScreenOverlay;  // what the screen shows after the last paint
  QRect FAskedRect;         // control pixels ShowChanges asked to repaint since the last paint
  // Everything of the document that ComputeDisplayColors last read. Each mouse step and each
  // paint asks for the display colors, mostly of a document as it was or changed in a character
  // or two: a comparison of these tells which cells to compute, instead of all 16384 pixels.
  struct TDisplayInputs {
    TPixelPlane Plane{};
    TColorRAM ColorRAM{};
    TLineColors LineColors{};
    TCharsetSettings Settings;                 // as far as they decide the colors (ShownSettings)
    std::array<uint8_t, 256> CellCharacter{};  // the stored character of each cell, [CellIndex]
    bool Known = false;                        // none yet: the first call computes
  };
  TDisplayInputs FShown;
};
