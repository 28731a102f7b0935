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
  // The edit step of a press, or of the release or click that finishes a figure or paste, ends
  // when that mouse event has been handled (EndEdit). A step recorded by the tool finishing its
  // own figure keeps that figure (it is what the step holds).
  void BeginEdit(TUndoAction actionId) override {
    Step.emplace(Child, actionId, TEditStep::epWithdraw, TChangeScope::csStatusWhenDue);
  }
  void EndEdit() { Step.reset(); }
  void RecordUndo(TUndoAction actionId) override {
    if (Step)
      Child.RecordUndo(actionId);
    else
      Step.emplace(Child, actionId, TEditStep::epKeep, TChangeScope::csStatusWhenDue);
  }
  void CancelPending() override { Child.CancelPendingOperation(); }
  // The document tells every view that shows it; each repaints only what looks different, and a
  // step that changed nothing asks for no paint. Without a change the window's own grid still
  // brings its outline up to date.
  void Changed() override {
    // Inside a mouse step (every press, move and release is one) its end tells the views, once.
    if (Child.ChangeScopeOpen()) {
      Child.ShowDue = true;
      return;
    }
    if (!Child.Document().NotifyChanged().Any()) Grid.ShowChanges();
  }
  void ChangedNow() override {
    Child.Document().NotifyChanged();
    Grid.ShowChanges(true);
  }
  void ConfineCursor() override { Child.ConfineCursor(); }
  void AutoScroll(QPoint control) override { Child.AutoScroll(control.x(), control.y()); }
  void FocusAt(QPoint control) override { Grid.FocusAtPoint(control.x(), control.y()); }
  void RefreshStatus() override { Child.StatusChanged(); }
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
