#pragma once
// TScreenWindow: the window of a document's screen, one per document window, which owns it (it
// goes when the document does). It shows the screen in a TC64ScreenGrid with a small toolbar
// (the tools Stamp and Pick, the zoom, the grid) and a pointer panel naming the cell under the
// pointer. Each finished operation of a tool is one undo step of the document's history.

#include <QPoint>
#include <QWidget>

class QLabel;
class QActionGroup;
class QSpinBox;
class TC64ScreenGrid;
class TMDIChild;

class TScreenWindow : public QWidget {
  Q_OBJECT

 public:
  enum TTool { stStamp, stPick };
  // What Stamp puts into a cell.
  enum TStampMode { smCharacterAndColor, smCharacterOnly, smColorOnly };

  explicit TScreenWindow(TMDIChild* child);

  TC64ScreenGrid* Grid() const { return FGrid; }
  QLabel* PointerPanel() const { return FPointer; }
  TTool Tool() const { return FTool; }
  void SetTool(TTool tool);
  TStampMode StampMode() const { return FStampMode; }
  void SetStampMode(TStampMode mode) { FStampMode = mode; }
  // "Screen - " and the document window's title.
  void UpdateTitle();

  // The character Stamp puts: the charset window's focused character.
  int CurrentCharacter() const;

 private:
  void MouseDown(QPoint cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMove(QPoint cell, Qt::MouseButtons buttons);
  void MouseUp();
  void StampAt(QPoint cell);
  void PickAt(QPoint cell);

  TMDIChild* Child;
  TC64ScreenGrid* FGrid = nullptr;
  QLabel* FPointer = nullptr;
  QSpinBox* FZoom = nullptr;
  QActionGroup* FTools = nullptr;
  TTool FTool = stStamp;
  TStampMode FStampMode = smCharacterAndColor;
  bool Stamping = false;
};
