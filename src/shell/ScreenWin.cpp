#include "shell/ScreenWin.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ChildWin.h"
#include "shell/CharsetSession.h"
#include "shell/EditStep.h"
#include "view/CharsetGrid.h"
#include "view/ScreenGrid.h"
#include "document/ScreenEdit.h"

TScreenWindow::TScreenWindow(TMDIChild* child) : QWidget(child, Qt::Window), Child(child) {
  setObjectName("ScreenWindow");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  FTools = new QActionGroup(this);
  const struct {
    const char* caption;
    TTool tool;
  } tools[] = {{"Stamp", stStamp}, {"Pick", stPick}};
  for (const auto& t : tools) {
    QAction* a = bar->addAction(t.caption);
    a->setObjectName(QString("screenTool") + t.caption);
    a->setCheckable(true);
    a->setChecked(t.tool == FTool);
    FTools->addAction(a);
    connect(a, &QAction::triggered, this, [this, tool = t.tool] { SetTool(tool); });
  }
  bar->addSeparator();
  FZoom = new QSpinBox(bar);
  FZoom->setObjectName("spinScreenZoom");
  FZoom->setRange(TC64ScreenGrid::kMinZoom, TC64ScreenGrid::kMaxZoom);
  FZoom->setPrefix("Zoom ");
  bar->addWidget(FZoom);
  auto* grid = new QCheckBox("Grid", bar);
  grid->setObjectName("chkScreenGrid");
  bar->addWidget(grid);
  layout->addWidget(bar);

  FGrid = new TC64ScreenGrid(this);
  FGrid->SetDocument(Child->Session().SharedDocument());
  layout->addWidget(FGrid, 1);
  FPointer = new QLabel(this);
  FPointer->setObjectName("lblScreenPointer");
  layout->addWidget(FPointer);
  FZoom->setValue(FGrid->Zoom());

  connect(FZoom, &QSpinBox::valueChanged, FGrid, &TC64ScreenGrid::SetZoom);
  connect(FGrid, &TC64ScreenGrid::OnZoomChange, this,
          [this](TC64ScreenGrid* g) { FZoom->setValue(g->Zoom()); });
  connect(grid, &QCheckBox::toggled, FGrid, &TC64ScreenGrid::SetGrid);
  connect(FGrid, &TC64ScreenGrid::OnPointerCell, this,
          [this](TC64ScreenGrid* g, QPoint cell, bool inside) {
            const auto& doc = g->SharedDocument();
            FPointer->setText(inside && doc->Screen
                                  ? TC64ScreenGrid::CellText(*doc->Screen, cell.x(), cell.y())
                                  : QString());
          });
  connect(FGrid, &TC64ScreenGrid::OnCellMouseDown, this,
          [this](TC64ScreenGrid*, QPoint cell, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers) { MouseDown(cell, button, modifiers); });
  connect(FGrid, &TC64ScreenGrid::OnCellMouseMove, this,
          [this](TC64ScreenGrid*, QPoint cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
            MouseMove(cell, buttons);
          });
  connect(FGrid, &TC64ScreenGrid::OnCellMouseUp, this,
          [this](TC64ScreenGrid*, QPoint, Qt::MouseButton) { MouseUp(); });
  resize(40 * 8 * 2 + 24, 25 * 8 * 2 + 64);
  UpdateTitle();
}

void TScreenWindow::UpdateTitle() { setWindowTitle("Screen - " + Child->windowTitle()); }

void TScreenWindow::SetTool(TTool tool) {
  FTool = tool;
  FTools->actions()[tool]->setChecked(true);
}

int TScreenWindow::CurrentCharacter() const {
  const TC64CharsetGrid* grid = Child->CharsetGrid();
  return CharacterAtCell(Child->Document().ViewMode(), grid->FocusColumn(), grid->FocusRow());
}

void TScreenWindow::MouseDown(QPoint cell, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
  // A right click or Alt+click picks whatever the tool.
  if (FTool == stPick || button == Qt::RightButton || (modifiers & Qt::AltModifier)) {
    PickAt(cell);
    return;
  }
  if (button != Qt::LeftButton) return;
  // Each press begins a step of its own; the cells of one drag are one step.
  Child->ResetUndoMerge();
  Stamping = true;
  StampAt(cell);
}

void TScreenWindow::MouseMove(QPoint cell, Qt::MouseButtons buttons) {
  if (Stamping && (buttons & Qt::LeftButton)) StampAt(cell);
}

void TScreenWindow::MouseUp() {
  if (!Stamping) return;
  Stamping = false;
  Child->ResetUndoMerge();
}

void TScreenWindow::StampAt(QPoint cell) {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Screen->Contains(cell.x(), cell.y())) return;
  TScreenCell next = doc.Screen->At(cell.x(), cell.y());
  if (FStampMode != smColorOnly) next.Code = uint8_t(CurrentCharacter());
  if (FStampMode != smCharacterOnly) next.Color = doc.PaintColor & 15;
  if (next == doc.Screen->At(cell.x(), cell.y())) return;
  TEditStep step(*Child, uaStamp);
  doc.Screen->At(cell.x(), cell.y()) = next;
  doc.SetModified();
}

void TScreenWindow::PickAt(QPoint cell) {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Screen->Contains(cell.x(), cell.y())) return;
  const TScreenCell picked = doc.Screen->At(cell.x(), cell.y());
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row)
      if (CharacterAtCell(doc.ViewMode(), col, row) == picked.Code) {
        Child->CharsetGrid()->SetCharFocus(col, row);
        col = kCellColumns;
        break;
      }
  Child->SetSlotColor(3, picked.Color);
}

// Beside the document window's own code: the one place that window makes its screen window.
TScreenWindow* TMDIChild::ShowScreenWindow() {
  if (!Document().Screen) {
    TEditStep step(*this, uaNewScreen);
    NewScreen(Document(), 40, 25);
  }
  if (!FScreenWindow) FScreenWindow = new TScreenWindow(this);
  FScreenWindow->UpdateTitle();
  FScreenWindow->show();
  FScreenWindow->raise();
  return FScreenWindow;
}
