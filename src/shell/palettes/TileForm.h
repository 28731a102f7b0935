#pragma once
// The floating "Tiles" window: the active document's tile set, each tile drawn with its
// characters through the one cell rule (render/CellLook.h), and its commands: make a tile from
// the selected block of characters, delete one, move it earlier or later, name and tag it, and
// stamp the focused character into a cell of the current tile (a click on the large view). Each
// command is one undo step of the document, made through the host; the window holds no data.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "document/CharsetDocument.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// What the Tiles window needs from the window that owns it.
class TTileHost {
 public:
  virtual ~TTileHost() = default;
  // The active document, or none.
  virtual const TCharsetDocument* TileDocument() const = 0;
  // The character the active document's focus is on, -1 without one.
  virtual int FocusedCharacter() const = 0;
  // The selected block of display cells (the focused cell without a selection); false without
  // an active document.
  virtual bool SelectedCells(int& left, int& top, int& right, int& bottom) const = 0;
  // Runs one edit of the active document's tiles as one undo step when it returns true (changed).
  virtual bool EditTiles(const std::function<bool(TSharedTileSet&)>& edit) = 0;
};

// A tile as the document shows its characters, one image pixel a display pixel (wide pairs in
// multicolor cells), in palette colors.
QImage TileImage(const TCharsetDocument& doc, const TTileSet& set, int t);

class TTileForm : public QWidget {
 public:
  explicit TTileForm(TTileHost& host, QWidget* parent = nullptr);

  // Shows the active document's tiles again (after an edit, undo, another active document).
  void Refresh();
  int CurrentTile() const;
  void SetCurrentTile(int t);

  // The commands, as the buttons run them (and tests).
  void MakeTileFromSelection();
  void DeleteCurrentTile();
  void MoveCurrentTile(int by);  // -1 earlier, +1 later
  void StampCell(int x, int y);  // the focused character into cell (x, y) of the current tile
  QString Message() const;       // why the last command did nothing, or ""

  static constexpr int kCanvasScale = 2;

 private:
  void ShowCurrent();
  void Say(const QString& text);
  TTileHost& FHost;
  QListWidget* FList = nullptr;
  QWidget* FCanvas = nullptr;
  QLineEdit* FName = nullptr;
  QSpinBox* FTag = nullptr;
  QPushButton* FDelete = nullptr;
  QPushButton* FEarlier = nullptr;
  QPushButton* FLater = nullptr;
  QLabel* FMessage = nullptr;
  bool FRefreshing = false;
};
