#pragma once
// The screen window as the charset's pixel tools see it (src/shell/tools/Tool.h): they paint on
// the document's screen (a TScreenSurface, in screen pixels), so a pixel lands in the character
// its cell shows and every view of that character follows. The surface and the figures over it
// are made at a press and kept until the release leaves nothing pending: an undo or a resize may
// replace the screen between presses.
//
// Each press is its own undo step (the pixels and any screen cell color in the one step), made
// and ended as the document window's are; it neither merges with the step before it nor lets
// the next one merge into it, so a stroke in the screen is undone alone.

#include <memory>
#include <optional>

#include "editing/Painting.h"
#include "shell/EditStep.h"
#include "shell/tools/Tool.h"

class TC64ScreenGrid;
class TMDIChild;
class TScreenSurface;
class TToolSet;

class TScreenToolHost : public TToolHost {
 public:
  TScreenToolHost(TMDIChild& child, TC64ScreenGrid& grid, TToolSet& tools);
  ~TScreenToolHost() override;

  // Before a press: the surface on the screen as it is now, unless a figure is still pending on
  // the one it was drawn on. The document must hold a screen.
  void Ready();
  // After a release: the surface goes unless a figure waits on it.
  void Done();
  // The end of a mouse event: the edit step it opened ends.
  void EndEdit();

  TCharsetDocument& Document() override;
  TPaintSurface* Surface() override;
  TShapes& Shapes() override { return *FShapes; }
  TSprayRandom& SprayRandom() override { return Random; }
  QPoint PixelAt(QPoint control) const override;
  void BeginEdit(TUndoAction actionId) override;
  void RecordUndo(TUndoAction actionId) override;
  void CancelPending() override;
  void Changed() override;
  void ChangedNow() override;
  // The screen window neither confines the pointer nor scrolls at its edges: a stroke past the
  // edge paints nothing there, and the drag goes on when the pointer comes back.
  void ConfineCursor() override {}
  void AutoScroll(QPoint control) override;
  // The charset window's focus, selection and paste placement are no pixel tool's business here.
  void FocusAt(QPoint) override {}
  void RefreshStatus() override {}
  void StartSelection(int, int) override {}
  void DragSelection(int, int) override {}
  void MovePastePlacement(QPoint) override {}
  void CommitPastePlacement() override {}
  void CancelPastePlacement() override {}
  // Pick and Alt + click: the color source the screen pixel shows, in its cell's kind, becomes
  // the Colors window's choice; a cell's own color becomes the paint color.
  void PickColorSource(QPoint pixel) override;

 private:
  TMDIChild& Child;
  TC64ScreenGrid& Grid;
  TToolSet& Tools;
  std::unique_ptr<TScreenSurface> FSurface;
  std::unique_ptr<TShapes> FShapes;  // over FSurface; goes first
  std::optional<TEditStep> Step;
  TSprayRandom Random;
};
