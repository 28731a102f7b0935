#pragma once
// TScreenWindow: the window of a document's screen, one per document window, which owns it (it
// goes when the document does). It shows the screen in a TC64ScreenGrid with a small toolbar
// (the cell tools, the charset's pixel tools, the zoom, the grid) and a pointer panel naming the
// cell under the pointer. Each finished operation of a tool is one undo step of the document's
// history.

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "document/CharScreen.h"
#include "shell/tools/ToolIds.h"

class QLabel;
class QActionGroup;
class QSpinBox;
class TC64ScreenGrid;
class TMDIChild;
class TGlyphorixClipboard;
class QToolBar;
class TScreenToolHost;
class TToolSet;
class TTool;
struct TScreenWindowPlacement;

class TScreenWindow : public QWidget {
  Q_OBJECT

 public:
  // The cell tools, then the charset's pixel tools painting into the characters the cells show
  // (ScreenWinPixels.cpp).
  enum TTool { stStamp, stPick, stLine, stRectangle, stFilledRectangle, stFill, stText, stSelect,
               stStampTile, stPen, stBrush, stColorReplacer, stSprayPaint, stPixelLine,
               stFloodFill, stBox, stFilledBox, stEllipse, stFilledEllipse, stPushBrush,
               stPolygon };
  // The charset tool a pixel tool runs; kToolArrow for a cell tool.
  static TToolId PixelTool(TTool tool);
  // The second press of a double click is coming: the Polygon finishes at it.
  void PixelDoubleClick();
  // What Stamp puts into a cell.
  enum TStampMode { smCharacterAndColor, smCharacterOnly, smColorOnly };

  // `placement` (the main window's, outliving this window) gives the place, size, zoom and grid
  // it opens with, and takes them back whenever they change.
  TScreenWindow(TMDIChild* child, TScreenWindowPlacement* placement);
  ~TScreenWindow() override;

  TC64ScreenGrid* Grid() const { return FGrid; }
  QLabel* PointerPanel() const { return FPointer; }
  TTool Tool() const { return FTool; }
  void SetTool(TTool tool);
  TStampMode StampMode() const { return FStampMode; }
  void SetStampMode(TStampMode mode) { FStampMode = mode; }
  // "Screen - " and the document window's title.
  void UpdateTitle();

  // The charset window's focused character. Stamp puts it, or the block of characters selected
  // there, arranged as the view mode shows them, with its top-left character at the cell.
  int CurrentCharacter() const;
  // The cell that Stamp, the figures, Fill and Text write: the current character in the color
  // of the paint slot.
  TScreenCell CurrentCell() const;
  // The Select tool's rectangle of cells (empty: none) and its commands. Copy and Cut also put
  // the block on the system clipboard, in a format of its own, so another Glyphorix can paste
  // it; Paste takes the block from there when it offers one, else the one copied last here, and
  // puts it with its top-left cell at the selection's (or at cell 0, 0).
  QRect Selection() const { return FSelection; }
  void CopyCells();
  void CutCells();
  void PasteCells();
  void DeleteCells();
  // Paste with the placement following the pointer: the block is shown where a click would put
  // it (its top-left cell at the pointer's cell); a left click places it as one step, Esc or a
  // right click withdraws it. Ctrl+V begins it.
  void BeginPastePlacement();
  bool PastePlacing() const { return FPasting; }
  // The selected block mirrored left to right or top to bottom, one step each. A drag of the
  // Select tool that begins inside the selection moves the block (the cells it leaves become the
  // default cell) and the selection with it.
  void FlipCellsHorizontal() { FlipSelection(true); }
  void FlipCellsVertical() { FlipSelection(false); }
  // The Text tool's cursor cell.
  QPoint TextCursor() const { return FTextAt; }
  // The tile Stamp Tile puts (ScreenWinTiles.cpp): the one chosen in the Tiles window while this
  // window's document is the active one, else the one last used here; -1 without tiles.
  int CurrentTile() const;
  // The screen becomes a map of the document's tiles: a tile grid of their size, its blocks
  // beginning at the selection's top-left cell (cell 0, 0 without a selection), which Stamp Tile
  // and its Pick then use. No Tile Grid makes it a map of characters again. One step each;
  // nothing without tiles, a screen, or a change.
  void LayTileGrid();
  void RemoveTileGrid();
  // Withdraws a figure being dragged (Esc, a right click), leaving the screen as before it.
  void CancelFigure();
  // Whether a figure of a pixel tool is being dragged.
  bool PixelFigurePending() const;
  // A mouse button went down in the grid and is still held. The document window takes no Undo or
  // Redo meanwhile: the stroke or figure being drawn works on the screen as it was at the press.
  bool MouseHeld() const { return FHeld != Qt::NoButton; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MouseDown(QPoint cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMove(QPoint cell, Qt::MouseButtons buttons);
  void MouseUp();
  void StampAt(QPoint cell);
  // The charset window's cells Stamp puts: its selection, else its focused cell.
  QRect StampBlock() const;
  void PickAt(QPoint cell);
  void StampTileAt(QPoint cell);
  void PickTileAt(QPoint cell);
  // On a map of tiles, what the pointer panel adds for the cell's block: ", tile N" or ", no tile".
  QString TileText(QPoint cell) const;
  // The figure from FStart to `to` (Shift: straight or square) over the screen as it was.
  void DrawFigure(QPoint to, bool constrain);
  void DrawFigureOn(TCharScreen& screen, QPoint to, bool constrain) const;
  void TypeKey(int key, const QString& text);
  void ShowPaste(QPoint cell);
  void PlacePaste(QPoint cell);
  void FlipSelection(bool horizontal);
  void ShowMove(QPoint cell);
  void FinishMove();
  void PutOnSystemClipboard();
  void TakeFromSystemClipboard();

  void KeepPlacement();
  // The pixel tools (ScreenWinPixels.cpp): their buttons, and the grid's mouse events in viewport
  // points handed to them as the document window hands its own.
  void AddPixelTools(QToolBar* bar);
  void PixelMouseDown(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers);
  void PixelMouseMove(QPoint pos, Qt::MouseButtons buttons);
  void PixelMouseUp(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held);
  void CancelPixelFigure();

  TMDIChild* Child;
  TScreenWindowPlacement* Placement;
  TC64ScreenGrid* FGrid = nullptr;
  QLabel* FPointer = nullptr;
  QSpinBox* FZoom = nullptr;
  QActionGroup* FTools = nullptr;
  TTool FTool = stStamp;
  TStampMode FStampMode = smCharacterAndColor;
  bool Stamping = false;
  bool Placing = true;  // while the constructor places the window
  QPoint FStart;
  std::optional<TCharScreen> FBefore;  // the screen before the figure being dragged
  QRect FSelection;
  bool Selecting = false;
  QPoint FTextAt, FTextRowStart;
  QPoint FLastTo;
  bool FLastConstrain = false;
  // FBefore also holds the screen under a paste placement or a move being dragged.
  bool FPasting = false;
  bool FMoving = false;
  QRect FMoveFrom;
  std::unique_ptr<TGlyphorixClipboard> FSystemCells;
  int FTile = 0;  // the tile last used or picked here
  // The pixel tools' objects (one of each family, as a document window has), the host they paint
  // through, and the one a held button was pressed with.
  std::unique_ptr<TToolSet> FPixelTools;
  std::unique_ptr<TScreenToolHost> FPixelHost;
  ::TTool* PixelPressTool = nullptr;
  Qt::MouseButtons FHeld;  // over the grid, as its last press, move or release said
};
