#pragma once
// The document window as its drawing tools see it (src/shell/tools/Tool.h): the document, its
// figures, the grid's mapping, focus, selection and paste placement, undo steps and repaints.

#include <optional>

#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/GridClipboard.h"
#include "shell/MainForm.h"
#include "shell/tools/Tool.h"
#include "view/CharsetGrid.h"

// The document window as the tools see it.
class TChildToolHost : public TToolHost {
 public:
  explicit TChildToolHost(TMDIChild& child) : Child(child), Grid(*child.CharsetGrid()) {}

  TCharsetDocument& Document() override { return Child.Document(); }
  TShapes& Shapes() override { return *Child.Shapes; }
  TSprayRandom& SprayRandom() override { return Child.SprayRandom; }
  QPoint PixelAt(QPoint control) const override { return Grid.ScreenToPixel(control); }
  // The press's edit step ends when the press has been handled (EndEdit).
  void BeginEdit(TUndoAction actionId) override { Step.emplace(Child, actionId); }
  void EndEdit() { Step.reset(); }
  void RecordUndo(TUndoAction actionId) override { Child.RecordUndo(actionId); }
  void CancelPending() override { Child.CancelPendingOperation(); }
  // Only what looks different is repainted; a step that changed nothing asks for no paint.
  void Changed() override { Grid.ShowChanges(); }
  void ChangedNow() override { Grid.ShowChanges(true); }
  void ConfineCursor() override { Child.ConfineCursor(); }
  void AutoScroll(QPoint control) override { Child.AutoScroll(control.x(), control.y()); }
  void FocusAt(QPoint control) override { Grid.FocusAtPoint(control.x(), control.y()); }
  void RefreshStatus() override { Child.MainForm->UpdateStatus(); }
  void StartSelection(int column, int row) override { Grid.StartSelection(column, row); }
  void DragSelection(int column, int row) override { Grid.DragSelection(column, row); }
  void MovePastePlacement(QPoint control) override {
    ::MovePastePlacement(Grid, control.x(), control.y(),
                         Child.MainForm->GlobalOptions().SnapPasteToCells);
  }
  void CommitPastePlacement() override { ::CommitPastePlacement(Grid); }
  void CancelPastePlacement() override { ::CancelPastePlacement(Grid); }
  void PickColorSource(QPoint pixel) override { Child.PickColorSourceAt(pixel); }

 private:
  TMDIChild& Child;
  TC64CharsetGrid& Grid;
  std::optional<TEditStep> Step;
};
