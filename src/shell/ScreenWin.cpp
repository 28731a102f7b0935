#include "shell/ScreenWin.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "clipboard/ScreenCellsClipBoard.h"
#include "clipboard/qt/GlyphorixClipboard.h"
#include "editing/ScreenCells.h"
#include "shell/ChildWin.h"
#include "shell/CharsetSession.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "shell/ScreenToolHost.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolSet.h"
#include "view/CharsetGrid.h"
#include "view/ScreenGrid.h"
#include "document/ScreenEdit.h"

namespace {
// The block of cells copied last, shared by the screens of every document.
TScreenCellsClipBoard& CellsClipboard() {
  static TScreenCellsClipBoard clipboard;
  return clipboard;
}
}  // namespace

TScreenWindow::TScreenWindow(TMDIChild* child, TScreenWindowPlacement* placement)
    : QWidget(child, Qt::Window),
      Child(child),
      Placement(placement),
      FSystemCells(std::make_unique<TGlyphorixClipboard>(nullptr, kCellsFormat)) {
  setObjectName("ScreenWindow");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QToolBar(this);
  FTools = new QActionGroup(this);
  const struct {
    const char* caption;
    TTool tool;
  } tools[] = {{"Stamp", stStamp},         {"Pick", stPick},
               {"Line", stLine},           {"Rectangle", stRectangle},
               {"Filled Rectangle", stFilledRectangle}, {"Fill", stFill},
               {"Text", stText},           {"Select", stSelect},
               {"Stamp Tile", stStampTile}};
  for (const auto& t : tools) {
    QAction* a = bar->addAction(t.caption);
    a->setObjectName(QString("screenTool") + QString(t.caption).remove(' '));
    a->setCheckable(true);
    a->setChecked(t.tool == FTool);
    FTools->addAction(a);
    connect(a, &QAction::triggered, this, [this, tool = t.tool] { SetTool(tool); });
  }
  AddPixelTools(bar);
  const struct {
    const char* caption;
    const char* name;
    void (TScreenWindow::*run)();
  } commands[] = {{"Flip Horizontal", "screenFlipHorizontal", &TScreenWindow::FlipCellsHorizontal},
                  {"Flip Vertical", "screenFlipVertical", &TScreenWindow::FlipCellsVertical},
                  {"Tile Grid", "screenTileGrid", &TScreenWindow::LayTileGrid},
                  {"No Tile Grid", "screenNoTileGrid", &TScreenWindow::RemoveTileGrid}};
  bar->addSeparator();
  for (const auto& c : commands) {
    QAction* a = bar->addAction(c.caption);
    a->setObjectName(c.name);
    connect(a, &QAction::triggered, this, c.run);
  }
  auto* stampMode = new QComboBox(bar);
  stampMode->setObjectName("cboStampMode");
  stampMode->addItems({"Character and Color", "Character Only", "Color Only"});
  bar->addWidget(stampMode);
  connect(stampMode, &QComboBox::currentIndexChanged, this,
          [this](int index) { FStampMode = TStampMode(index); });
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
  FPixelTools = std::make_unique<TToolSet>();
  FPixelHost = std::make_unique<TScreenToolHost>(*Child, *FGrid, *FPixelTools);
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
            if (inside && FPasting) ShowPaste(cell);
            FPointer->setText(inside && doc->Screen
                                  ? TC64ScreenGrid::CellText(*doc->Screen, cell.x(), cell.y()) +
                                        TileText(cell)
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
  connect(FGrid, &TC64ScreenGrid::OnPixelMouseDown, this,
          [this](TC64ScreenGrid*, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers) {
            FHeld = held | button;
            PixelMouseDown(pos, button, held, modifiers);
          });
  connect(FGrid, &TC64ScreenGrid::OnPixelDoubleClick, this,
          [this](TC64ScreenGrid*) { PixelDoubleClick(); });
  connect(FGrid, &TC64ScreenGrid::OnPixelMouseMove, this,
          [this](TC64ScreenGrid*, QPoint pos, Qt::MouseButtons buttons) {
            FHeld = buttons;
            PixelMouseMove(pos, buttons);
          });
  connect(FGrid, &TC64ScreenGrid::OnPixelMouseUp, this,
          [this](TC64ScreenGrid*, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
            FHeld = held;
            PixelMouseUp(pos, button, held);
          });
  // Placed before the placement is listened to, so the window's own first sizes change nothing.
  const TScreenWindowPlacement place = *Placement;
  FGrid->SetZoom(place.Zoom);
  grid->setChecked(place.Grid);
  resize(place.Width, place.Height);
  move(place.Left, place.Top);
  connect(FGrid, &TC64ScreenGrid::OnZoomChange, this, [this] { KeepPlacement(); });
  connect(grid, &QCheckBox::toggled, this, [this] { KeepPlacement(); });
  Placing = false;
  UpdateTitle();
}

TScreenWindow::~TScreenWindow() = default;

void TScreenWindow::KeepPlacement() {
  if (Placing) return;
  *Placement = {x(), y(), width(), height(), FGrid->Zoom(), FGrid->Grid()};
}

void TScreenWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPlacement();
}

void TScreenWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepPlacement();
}

void TScreenWindow::UpdateTitle() { setWindowTitle("Screen - " + Child->windowTitle()); }

void TScreenWindow::SetTool(TTool tool) {
  CancelFigure();
  FTool = tool;
  FTools->actions()[tool]->setChecked(true);
  // A pixel tool takes its width, style and the like from the Tools window: it turns to that
  // tool's page, which makes it the tool of the charset window too.
  if (const TToolId id = PixelTool(tool); id != kToolArrow)
    Child->Main()->EnsureToolForm().SelectTool(id);
}

int TScreenWindow::CurrentCharacter() const {
  const TC64CharsetGrid* grid = Child->CharsetGrid();
  return CharacterAtCell(Child->Document().ViewMode(), grid->FocusColumn(), grid->FocusRow());
}

void TScreenWindow::MouseDown(QPoint cell, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
  // The pixel tools take the grid's events in viewport points (PixelMouseDown).
  if (PixelTool(FTool) != kToolArrow) return;
  // A right click during a figure withdraws it, as in the charset window.
  if (FBefore && button == Qt::RightButton) {
    CancelFigure();
    return;
  }
  // A right click or Alt+click picks whatever the tool.
  if (FTool == stPick || button == Qt::RightButton || (modifiers & Qt::AltModifier)) {
    FTool == stStampTile ? PickTileAt(cell) : PickAt(cell);
    return;
  }
  if (button != Qt::LeftButton || !Child->Document().Screen) return;
  // A press while a figure or a move is still shown (its release never came): that one is
  // withdrawn first. Else the new one would take the screen with it as its state before, and
  // the old figure would stay without an undo step.
  if (FBefore && !FPasting) CancelFigure();
  // Each press begins a step of its own; the cells of one drag are one step.
  Child->ResetUndoMerge();
  if (FPasting) {
    PlacePaste(cell);
    return;
  }
  FStart = cell;
  switch (FTool) {
    case stStamp:
      Stamping = true;
      StampAt(cell);
      break;
    case stStampTile:
      Stamping = true;
      StampTileAt(cell);
      break;
    case stLine:
    case stRectangle:
    case stFilledRectangle:
      FBefore = *Child->Document().Screen;
      DrawFigure(cell, modifiers & Qt::ShiftModifier);
      break;
    case stFill: {
      TEditStep step(*Child, uaFillCells);
      if (FillCells(*Child->Document().Screen, cell.x(), cell.y(), CurrentCell()))
        Child->Document().SetModified();
      break;
    }
    case stText:
      FTextAt = FTextRowStart = cell;
      FGrid->setFocus();
      break;
    case stSelect:
      if (FSelection.contains(cell)) {
        FMoving = true;
        FMoveFrom = FSelection;
        FBefore = *Child->Document().Screen;
        break;
      }
      Selecting = true;
      FSelection = QRect(cell, cell);
      break;
    case stPick:
      break;
    default:  // the pixel tools took the press (PixelMouseDown)
      break;
  }
}

void TScreenWindow::MouseMove(QPoint cell, Qt::MouseButtons buttons) {
  if (!(buttons & Qt::LeftButton) || PixelPressTool) return;
  if (Stamping) FTool == stStampTile ? StampTileAt(cell) : StampAt(cell);
  if (FMoving)
    ShowMove(cell);
  else if (FBefore && !FPasting)
    DrawFigure(cell, QApplication::keyboardModifiers() & Qt::ShiftModifier);
  if (Selecting) FSelection = QRect(FStart, cell).normalized();
}

void TScreenWindow::MouseUp() {
  Selecting = false;
  if (FMoving) FinishMove();
  if (FBefore && !FPasting) {
    // The figure was shown on the screen as it was; the step records that state, then the
    // figure is drawn once more as the step's change.
    const QPoint to = FLastTo;
    const bool constrain = FLastConstrain;
    *Child->Document().Screen = *FBefore;
    FBefore.reset();
    TEditStep step(*Child, FTool == stLine ? uaLineCells : uaRectangleCells);
    DrawFigureOn(*Child->Document().Screen, to, constrain);
    Child->Document().SetModified();
  }
  if (!Stamping) return;
  Stamping = false;
  Child->ResetUndoMerge();
}

void TScreenWindow::CancelFigure() {
  CancelPixelFigure();
  if (!FBefore) return;
  TChangeScope scope(*Child);
  *Child->Document().Screen = *FBefore;
  FBefore.reset();
  FPasting = false;
  if (FMoving) FSelection = FMoveFrom;
  FMoving = false;
}

void TScreenWindow::DrawFigureOn(TCharScreen& screen, QPoint to, bool constrain) const {
  if (constrain) {
    // Shift: a line straight or at 45 degrees, a square.
    const int dx = to.x() - FStart.x(), dy = to.y() - FStart.y();
    const int side = std::max(std::abs(dx), std::abs(dy));
    if (FTool == stLine && std::abs(dx) < std::abs(dy) / 2)
      to.setX(FStart.x());
    else if (FTool == stLine && std::abs(dy) < std::abs(dx) / 2)
      to.setY(FStart.y());
    else
      to = FStart + QPoint(dx < 0 ? -side : side, dy < 0 ? -side : side);
  }
  if (FTool == stLine)
    LineCells(screen, FStart.x(), FStart.y(), to.x(), to.y(), CurrentCell());
  else
    RectangleCells(screen, FStart.x(), FStart.y(), to.x(), to.y(), CurrentCell(),
                   FTool == stFilledRectangle);
}

void TScreenWindow::DrawFigure(QPoint to, bool constrain) {
  FLastTo = to;
  FLastConstrain = constrain;
  // Shown without a step: the step is made when the figure is finished.
  TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
  *Child->Document().Screen = *FBefore;
  DrawFigureOn(*Child->Document().Screen, to, constrain);
}

TScreenCell TScreenWindow::CurrentCell() const {
  return {uint8_t(CurrentCharacter()), uint8_t(Child->Document().PaintColor & 15)};
}

void TScreenWindow::PutOnSystemClipboard() { FSystemCells->WriteContent(CellsClipboard()); }

void TScreenWindow::TakeFromSystemClipboard() {
  // Data another program left under our format but unreadable leaves the block copied last.
  try {
    FSystemCells->ReadContent(CellsClipboard());
  } catch (const EClipboardPayload&) {
  }
}

void TScreenWindow::CopyCells() {
  if (FSelection.isEmpty()) return;
  if (CellsClipboard().CopyFrom(Child->Document(), {FSelection.left(), FSelection.top(),
                                                    FSelection.right(), FSelection.bottom()}))
    PutOnSystemClipboard();
}

void TScreenWindow::CutCells() {
  if (FSelection.isEmpty() || !Child->Document().Screen) return;
  TEditStep step(*Child, uaCutCells);
  if (CellsClipboard().CutFrom(Child->Document(), {FSelection.left(), FSelection.top(),
                                                   FSelection.right(), FSelection.bottom()}))
    PutOnSystemClipboard();
}

void TScreenWindow::PasteCells() {
  if (!Child->Document().Screen) return;
  TakeFromSystemClipboard();
  TEditStep step(*Child, uaPasteCells);
  const QPoint at = FSelection.isEmpty() ? QPoint(0, 0) : FSelection.topLeft();
  CellsClipboard().PasteAt(Child->Document(), at.x(), at.y());
}

void TScreenWindow::BeginPastePlacement() {
  if (!Child->Document().Screen || FBefore) return;
  TakeFromSystemClipboard();
  FBefore = *Child->Document().Screen;
  FPasting = true;
  // Shown at once where the pointer already is; otherwise from its first move.
  QPoint cell;
  if (FGrid->CellAt(FGrid->viewport()->mapFromGlobal(QCursor::pos()), cell)) ShowPaste(cell);
}

void TScreenWindow::ShowPaste(QPoint cell) {
  // Shown without a step, as a figure is: the step is made by the click.
  TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
  *Child->Document().Screen = *FBefore;
  CellsClipboard().PasteAt(Child->Document(), cell.x(), cell.y());
}

void TScreenWindow::PlacePaste(QPoint cell) {
  {
    TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
    *Child->Document().Screen = *FBefore;
  }
  FBefore.reset();
  FPasting = false;
  TEditStep step(*Child, uaPasteCells);
  CellsClipboard().PasteAt(Child->Document(), cell.x(), cell.y());
  const TCharScreen& block = CellsClipboard().Block();
  FSelection = QRect(cell, QSize(block.Width(), block.Height()));
}

void TScreenWindow::FlipSelection(bool horizontal) {
  if (FSelection.isEmpty() || !Child->Document().Screen || FBefore) return;
  // Each flip is a step of its own, even right after another.
  Child->ResetUndoMerge();
  TEditStep step(*Child, uaFlipCells);
  if (FlipCells(*Child->Document().Screen, FSelection.left(), FSelection.top(), FSelection.right(),
                FSelection.bottom(), horizontal))
    Child->Document().SetModified();
}

void TScreenWindow::ShowMove(QPoint cell) {
  FLastTo = cell;
  TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
  *Child->Document().Screen = *FBefore;
  const QPoint by = cell - FStart;
  MoveCells(*Child->Document().Screen, FMoveFrom.left(), FMoveFrom.top(), FMoveFrom.right(),
            FMoveFrom.bottom(), by.x(), by.y());
  FSelection = FMoveFrom.translated(by);
}

void TScreenWindow::FinishMove() {
  FMoving = false;
  const QPoint by = FSelection.topLeft() - FMoveFrom.topLeft();
  {
    TChangeScope scope(*Child, TChangeScope::csStatusWhenDue);
    *Child->Document().Screen = *FBefore;
  }
  FBefore.reset();
  if (by.isNull()) return;
  TEditStep step(*Child, uaMoveCells);
  if (MoveCells(*Child->Document().Screen, FMoveFrom.left(), FMoveFrom.top(), FMoveFrom.right(),
                FMoveFrom.bottom(), by.x(), by.y()))
    Child->Document().SetModified();
}

void TScreenWindow::DeleteCells() {
  if (FSelection.isEmpty() || !Child->Document().Screen) return;
  TEditStep step(*Child, uaDeleteCells);
  if (RectangleCells(*Child->Document().Screen, FSelection.left(), FSelection.top(),
                     FSelection.right(), FSelection.bottom(), TScreenCell{}, true))
    Child->Document().SetModified();
}

void TScreenWindow::TypeKey(int key, const QString& text) {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen) return;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    FTextAt = QPoint(FTextRowStart.x(), FTextAt.y() + 1);
    return;
  }
  if (key == Qt::Key_Backspace) {
    FTextAt.rx() = std::max(0, FTextAt.x() - 1);
    return;
  }
  if (text.size() != 1) return;
  const int code = ScreenCodeOfKey(char32_t(text[0].unicode()));
  if (code < 0 || !doc.Screen->Contains(FTextAt.x(), FTextAt.y())) return;
  // The keys typed since the last click are one step.
  TEditStep step(*Child, uaTypeText);
  doc.Screen->At(FTextAt.x(), FTextAt.y()) = {uint8_t(code), uint8_t(doc.PaintColor & 15)};
  doc.SetModified();
  FTextAt.rx() += 1;
  if (FTextAt.x() >= doc.Screen->Width()) FTextAt = QPoint(FTextRowStart.x(), FTextAt.y() + 1);
}

void TScreenWindow::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (event->key() == Qt::Key_Escape && (FBefore || PixelFigurePending()))
    CancelFigure();
  else if (FTool == stText && !ctrl)
    TypeKey(event->key(), event->text());
  else if (ctrl && event->key() == Qt::Key_C)
    CopyCells();
  else if (ctrl && event->key() == Qt::Key_X)
    CutCells();
  else if (ctrl && event->key() == Qt::Key_V)
    BeginPastePlacement();
  else if (event->key() == Qt::Key_Delete)
    DeleteCells();
  else if (ctrl && (event->key() == Qt::Key_Z || event->key() == Qt::Key_Y)) {
    // A placement or move being shown is withdrawn first: its screen from before would
    // otherwise come back over what the undo or redo made.
    CancelFigure();
    event->key() == Qt::Key_Z ? Child->Undo() : Child->Redo();
  }
  else
    QWidget::keyPressEvent(event);
}

QRect TScreenWindow::StampBlock() const {
  const TC64CharsetGrid* grid = Child->CharsetGrid();
  if (grid->SelectionActive()) return grid->Selection().normalized();
  return QRect(grid->FocusColumn(), grid->FocusRow(), 1, 1);
}

void TScreenWindow::StampAt(QPoint cell) {
  TCharsetDocument& doc = Child->Document();
  if (!doc.Screen || !doc.Screen->Contains(cell.x(), cell.y())) return;
  // The charset window's selected block lands as it is arranged there, its top-left character at
  // the cell; without a selection the block is the focused character alone.
  const QRect block = StampBlock();
  // Run twice: to learn whether anything changes (no step otherwise), then to write inside the
  // step. The screen may be a large map, so no copy of it is made.
  auto visit = [&](auto&& put) {
    for (int dy = 0; dy < block.height(); ++dy)
      for (int dx = 0; dx < block.width(); ++dx) {
        if (!doc.Screen->Contains(cell.x() + dx, cell.y() + dy)) continue;
        TScreenCell next = doc.Screen->At(cell.x() + dx, cell.y() + dy);
        if (FStampMode != smColorOnly)
          next.Code = uint8_t(CharacterAtCell(doc.ViewMode(), block.left() + dx, block.top() + dy));
        if (FStampMode != smCharacterOnly) next.Color = doc.PaintColor & 15;
        put(doc.Screen->At(cell.x() + dx, cell.y() + dy), next);
      }
  };
  bool changes = false;
  visit([&](const TScreenCell& at, TScreenCell next) { changes |= !(at == next); });
  if (!changes) return;
  TEditStep step(*Child, uaStamp);
  visit([](TScreenCell& at, TScreenCell next) { at = next; });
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
  if (!FScreenWindow) FScreenWindow = new TScreenWindow(this, &MainForm->ScreenWindowPlacement());
  FScreenWindow->UpdateTitle();
  FScreenWindow->show();
  FScreenWindow->raise();
  return FScreenWindow;
}
