#include "shell/ScreenToolHost.h"

#include <QScrollBar>
#include <QWidget>

#include "editing/ScreenSurface.h"
#include "editing/Shapes.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/tools/ToolSet.h"
#include "view/ScreenGrid.h"

TScreenToolHost::TScreenToolHost(TMDIChild& child, TC64ScreenGrid& grid, TToolSet& tools)
    : Child(child), Grid(grid), Tools(tools) {}

TScreenToolHost::~TScreenToolHost() {
  FShapes.reset();
  FSurface.reset();
}

void TScreenToolHost::Ready() {
  if (FSurface && Tools.Pending()) return;
  FShapes.reset();
  FSurface = std::make_unique<TScreenSurface>(Child.Document());
  FShapes = std::make_unique<TShapes>(*FSurface);
}

void TScreenToolHost::Done() {
  if (Tools.Pending()) return;
  FShapes.reset();
  FSurface.reset();
}

void TScreenToolHost::EndEdit() {
  if (!Step) return;
  Step.reset();
  Child.ResetUndoMerge();
}

TCharsetDocument& TScreenToolHost::Document() {
  return Child.Document();
}

TPaintSurface* TScreenToolHost::Surface() {
  return FSurface.get();
}

QPoint TScreenToolHost::PixelAt(QPoint control) const {
  return Grid.PixelAt(control);
}

void TScreenToolHost::BeginEdit(TUndoAction actionId) {
  Child.ResetUndoMerge();
  Step.emplace(Child, actionId, TEditStep::epWithdraw, TChangeScope::csStatusWhenDue);
}

void TScreenToolHost::RecordUndo(TUndoAction actionId) {
  if (Step) {
    Child.RecordUndo(actionId);
    return;
  }
  // The figure is shown in the document, screen colors included, and the document's backup
  // holds no screen: the state from before it comes back for the step to record, then the figure
  // as it is shown, so that the figure's end (a box redrawn at its last corner, a polygon's
  // closing edge over the edges it accepted) is the step's change.
  TCharsetDocument& doc = Child.Document();
  const TPixelPlane shown = doc.PixelPlane;
  const auto shownColors = FSurface->ChangedColors();
  FSurface->RestoreBackup();
  Child.ResetUndoMerge();
  Step.emplace(Child, actionId, TEditStep::epKeep, TChangeScope::csStatusWhenDue);
  doc.PixelPlane = shown;
  FSurface->SetColors(shownColors);
}

void TScreenToolHost::CancelPending() {
  if (TTool* pending = Tools.Pending()) pending->Cancel(*this);
}

void TScreenToolHost::Changed() {
  // Inside a mouse step (every press, move and release is one) its end tells the views, once.
  if (!Child.ChangeScopeOpen()) Child.Document().NotifyChanged();
}

void TScreenToolHost::AutoScroll(QPoint control) {
  // A drag at or past the viewport's edge scrolls by a cell per move, as in the charset window.
  const QWidget* view = Grid.viewport();
  auto step = [](QScrollBar* bar, int at, int end) {
    if (at >= end - 1)
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (at <= 0)
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  };
  step(Grid.horizontalScrollBar(), control.x(), view->width());
  step(Grid.verticalScrollBar(), control.y(), view->height());
}

void TScreenToolHost::ChangedNow() {
  Child.Document().NotifyChanged();
  Grid.viewport()->repaint(Grid.LastRepaint());
}

void TScreenToolHost::PickColorSource(QPoint pixel) {
  if (FSurface) Child.PickColorSourceOn(*FSurface, pixel);
}
