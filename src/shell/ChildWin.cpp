#include "shell/ChildWin.h"
#include "view/EditorLook.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollBar>
#include <algorithm>
#include <exception>

#include "editing/Remap.h"
#include "shell/CharsetSession.h"
#include "shell/ChildToolHost.h"
#include "shell/EditStep.h"
#include "shell/GridClipboard.h"
#include "shell/MainForm.h"
#include "shell/tools/ToolSet.h"
#include "view/CharsetGrid.h"

TMDIChild::TMDIChild(TMainForm* mainForm, QWidget* parent)
    : QWidget(parent), FSession(std::make_unique<TCharsetSession>()), MainForm(mainForm) {
  pnlGrid = new QWidget(this);
  FCharsetGrid = new TC64CharsetGrid(pnlGrid);
  FCharsetGrid->SetDocument(FSession->SharedDocument());
  CharsetGrid()->setObjectName("CharsetGrid");
  CharsetGrid()->setFocusPolicy(Qt::StrongFocus);
  ScrollerH = new QScrollBar(Qt::Horizontal, this);
  ScrollerH->setFixedHeight(18);
  ScrollerH->setFocusPolicy(Qt::NoFocus);
  ScrollerH->setPageStep(0);
  ScrollerH->hide();
  ScrollerV = new QScrollBar(Qt::Vertical, this);
  ScrollerV->setFixedWidth(18);
  ScrollerV->setFocusPolicy(Qt::NoFocus);
  ScrollerV->setPageStep(0);
  ScrollerV->hide();

  auto* panelLayout = new QGridLayout(pnlGrid);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(CharsetGrid(), 0, 0);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlGrid, 0, 0);
  layout->addWidget(ScrollerV, 0, 1);
  layout->addWidget(ScrollerH, 1, 0);
  setFocusProxy(CharsetGrid());

  CharsetGrid()->SetViewMode(csvm1x1);
  CharsetGrid()->SetZoom(1);
  CharsetGrid()->SetMulticolor(false);
  CharsetGrid()->SetPixelSize(1);
  CharsetGrid()->SetBitsHigh(64);
  CharsetGrid()->SetGridLineWidth(0);
  CharsetGrid()->SetMajorGridLineWidth(0);
  CharsetGrid()->SetScrollerH(ScrollerH);
  CharsetGrid()->SetScrollerV(ScrollerV);
  ApplyEditorLook(*CharsetGrid());
  ApplyViewOptions();

  ConnectGrid();
  InitTools();
  // What Undo and Redo bring back is told to the views at the end of their change scope.
  BindUndoHooks(UndoBuffer(), Document(), nullptr);
  Document().FillColorRAM(uint8_t(MainForm->GlobalOptions().ClearColor & 15));
  CharsetGrid()->installEventFilter(this);
}

TMDIChild::~TMDIChild() {
  Document().OnModifiedChanged = nullptr;
}


void TMDIChild::StatusChanged() {
  if (ChangeDepth > 0)
    StatusDue = true;
  else
    MainForm->UpdateStatus();
}

void TMDIChild::ConnectGrid() {
  // The flag is shown in the status bar: a pixel written inside an edit only notes that.
  Document().OnModifiedChanged = [this] { StatusChanged(); };
  connect(CharsetGrid(), &TC64CharsetGrid::OnSelectionChange, this, [this] { StatusChanged(); });
  connect(CharsetGrid(), &TC64CharsetGrid::OnSetCharFocus, this, [this] {
    StatusChanged();
    MainForm->RepaintColorForm();  // the material shown is the focused character's
  });
  connect(ScrollerH, &QScrollBar::valueChanged, this,
          [this](int value) { CharsetGrid()->SetFirstColumn(value); });
  connect(ScrollerV, &QScrollBar::valueChanged, this,
          [this](int value) { CharsetGrid()->SetFirstRow(value); });
  connect(CharsetGrid(), &TC64PictureGrid::OnMouseDown, this,
          [this](TC64PictureGrid*, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            RunCommand([&] { CharsetGridMouseDown(b, m, x, y); });
          });
  connect(CharsetGrid(), &TC64PictureGrid::OnMouseMove, this,
          [this](TC64PictureGrid*, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
            RunCommand([&] { CharsetGridMouseMove(b, m, x, y); });
          });
  connect(CharsetGrid(), &TC64PictureGrid::OnMouseUp, this,
          [this](TC64PictureGrid*, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            RunCommand([&] { CharsetGridMouseUp(b, m, x, y); });
          });
  connect(CharsetGrid(), &TC64PictureGrid::OnDblClick, this,
          [this](TC64PictureGrid*, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            RunCommand([&] { CharsetGridDblClick(b, m, x, y); });
          });
  connect(
      CharsetGrid(), &TC64PictureGrid::OnMouseWheel, this,
      [this](TC64PictureGrid*, int delta, Qt::KeyboardModifiers modifiers, int x, int y) {
        HandleWheel(delta, modifiers, QPoint(x, y));
      });
}

void TMDIChild::ShowCommandError(const std::exception& error) {
  MainForm->ShowCommandError(error);
}

void TMDIChild::ApplyAttributes(TCharsetAttributes& defaults) {
  Attributes = std::make_unique<TCharsetAttributes>(&defaults);
  const TCharsetAttributes copy = *Attributes;
  SetMulticolor(copy.Multicolor);
  SetEcm(copy.Ecm);
  SetC64ColorRule(copy.C64ColorRule);
  SetViewMode(copy.ViewMode);
  SetLineBasedColor(copy.LineBasedColor);
  SetOverrideColor(copy.OverrideColor);
  for (int slot = 0; slot < 4; ++slot) SetSlotColor(slot, copy.Color(slot));
  SetSlotColor(kD024Slot, copy.Color(kD024Slot));
  SetZoom(copy.Zoom);
  SetGrid(copy.Grid);
}

void TMDIChild::SetZoom(int value) {
  value = std::clamp(value, 1, 16);
  CharsetGrid()->SetZoom(value);
  if (Grid()) {
    // Pixel lines appear from zoom 6 on, where they no longer swallow the picture.
    CharsetGrid()->SetGridStyle(gsMajorMinor);
    CharsetGrid()->SetGridLineWidth(value <= 5 ? 0 : 1);
    CharsetGrid()->SetMajorGridLineWidth(value <= 5 ? 1 : 2);
  } else {
    CharsetGrid()->SetGridStyle(gsNone);
  }
  if (Attributes) Attributes->SetZoom(value);
  // A drag in progress keeps the pointer inside the new visible area.
  if (CursorConfined) ConfineCursor();
  TrackPointer(PointerAt);  // the pointer is over another pixel now
}

void TMDIChild::SetViewMode(TCharsetViewMode mode) {
  CharsetGrid()->SetViewMode(mode);
  if (Attributes) Attributes->SetViewMode(mode);
  StatusChanged();
}

void TMDIChild::SetMulticolor(bool value) {
  CharsetGrid()->SetMulticolor(value);  // leaves ECM when turned on
  if (Attributes) {
    if (value) Attributes->SetEcm(false);
    Attributes->SetMulticolor(value);
  }
  MainForm->RepaintColorForm();
  StatusChanged();
}

void TMDIChild::SetC64ColorRule(bool value) {
  CharsetGrid()->SetC64ColorRule(value);
  if (Attributes) Attributes->SetC64ColorRule(value);
  MainForm->RepaintColorForm();
  StatusChanged();
}

void TMDIChild::SetLineBasedColor(bool value) {
  CharsetGrid()->SetLineBasedColor(value);
  if (Attributes) Attributes->SetLineBasedColor(value);
  StatusChanged();
}

void TMDIChild::SetOverrideColor(bool value) {
  CharsetGrid()->SetOverrideColor(value);
  if (Attributes) Attributes->SetOverrideColor(value);
  StatusChanged();
}

void TMDIChild::SetGrid(bool value) {
  if (Attributes) Attributes->SetGrid(value);
  SetZoom(Zoom());
}

void TMDIChild::SetSlotColor(int slot, uint8_t color) {
  CharsetGrid()->SetSlotColor(slot, color & 15);
  if (Attributes) Attributes->SetColor(slot, color & 15);
}

// What the native file keeps is the user's work as much as the pixels are: changing it by hand
// must not be lost silently when the window is closed. A change the user makes is told to every
// view of the document.
void TMDIChild::UserSetViewMode(TCharsetViewMode mode) {
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);  // every view follows
  const bool changed = mode != CharsetGrid()->ViewMode();
  SetViewMode(mode);
  if (changed) Document().SetModified();
}

void TMDIChild::UserSetMulticolor(bool value) {
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);  // every view follows
  const bool changed = value != CharsetGrid()->Multicolor();
  SetMulticolor(value);
  if (changed) Document().SetModified();
}

void TMDIChild::UserSetC64ColorRule(bool value) {
  if (value == C64ColorRule()) return;
  // Its own step each time: two toggles merged into one would undo to neither.
  ResetUndoMerge();
  TEditStep step(*this, uaC64ColorRule);
  SetC64ColorRule(value);
  Document().SetModified();
}

void TMDIChild::UserSetMaterial(int character, uint8_t material) {
  if (character < 0 || character > 255 || material > 15) return;
  uint8_t& stored = Document().Materials[size_t(character)];
  if (stored == material) return;
  if (character != LastMaterialCharacter || UndoBuffer().LastAction() != uaMaterial)
    ResetUndoMerge();
  LastMaterialCharacter = character;
  TEditStep step(*this, uaMaterial);
  stored = material;
  Document().SetModified();
}

bool TMDIChild::EditTiles(const std::function<bool(TSharedTileSet&)>& edit) {
  TSharedTileSet tiles = Document().Tiles;
  if (!edit(tiles)) return false;
  ResetUndoMerge();
  TEditStep step(*this, uaTiles);
  Document().Tiles = std::move(tiles);
  Document().SetModified();
  return true;
}

void TMDIChild::UserSetLineBasedColor(bool value) {
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);  // every view follows
  const bool changed = value != CharsetGrid()->LineBasedColor();
  SetLineBasedColor(value);
  if (changed) Document().SetModified();
}

void TMDIChild::UserSetSlotColor(int slot, uint8_t color) {
  TChangeScope scope(*this, TChangeScope::csStatusWhenDue);  // every view follows
  const bool changed = (color & 15) != CharsetGrid()->SlotColor(slot);
  SetSlotColor(slot, color);
  if (changed) Document().SetModified();
}

void TMDIChild::RemapTo(TCharsetViewMode target) {
  if (target == ViewMode()) return;
  const auto action = TUndoAction(int(uaRemapTo1x1) + int(target));
  // A remap merged into the same remap step keeps the mode of the step's own before-state.
  const bool newStep = UndoBuffer().LastAction() != action;
  TEditStep step(*this, action);
  if (newStep) RemapSourceModes[UndoBuffer().Entry(UndoBuffer().Current()).Slot] = ViewMode();
  ::RemapTo(Document(), target);
  UserSetViewMode(target);
}

int TMDIChild::Zoom() const {
  return Attributes ? Attributes->Zoom : 1;
}
bool TMDIChild::Grid() const {
  return Attributes && Attributes->Grid;
}

void TMDIChild::ApplyEffect(const TEffectRequest& request) {
  TEditStep step(*this, request.ActionId);
  const QRect a = CharsetGrid()->WorkingArea();
  Session().ApplyEffect(MainForm->Effects(), request, {a.left(), a.top(), a.right(), a.bottom()},
                        CharsetGrid()->WorkingCells());
}

void TMDIChild::ShowReplacedDocument() {
  CharsetGrid()->SyncFromDocument();
  SyncFromGrid();
  CharsetGrid()->update();
}

void TMDIChild::SyncFromGrid() {
  const TCharsetDocument& doc = Document();
  SyncModeFromDocument();
  SetC64ColorRule(doc.C64ColorRule);
  SetLineBasedColor(doc.LineBasedColor);
  SetViewMode(doc.ViewMode());
  for (int slot = 0; slot < 4; ++slot) SetSlotColor(slot, doc.SlotColor(slot));
  SetSlotColor(kD024Slot, doc.SlotColor(kD024Slot));
  MainForm->RepaintColorForm();
}

void TMDIChild::RecordUndo(TUndoAction actionId) {
  UndoBuffer().RecordAction(actionId);
}
void TMDIChild::ResetUndoMerge() {
  UndoBuffer().ResetMerge();
}

void TMDIChild::AskToSave(bool& canClose) {
  const QString text = Session().HasFileName()
                           ? "Save changes to " + QFileInfo(Session().FileName()).fileName() + "?"
                           : windowTitle() + " has not been saved.  Save it now?";
  switch (MainForm->Prompts().AskYesNoCancel(this, text)) {
    case TAnswer::Yes:
      // As File > Save: a file changed elsewhere or write-protected asks first.
      canClose = MainForm->SaveChild(this);
      break;
    case TAnswer::No:
      canClose = true;
      break;
    case TAnswer::Cancel:
      canClose = false;
      break;
  }
}

void TMDIChild::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  if (CharsetGrid()->Modified()) {
    // A save that fails keeps the window open; the error is shown as any command's is.
    canClose = false;
    RunCommand([&] { AskToSave(canClose); });
  }
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  MainForm->ClearStatus();
}

void TMDIChild::Activated() {
  // The keys go to the document that just became active, a new one too, without a click. While
  // the frame is not the active window this only marks the grid to get the focus when it is.
  CharsetGrid()->setFocus(Qt::ActiveWindowFocusReason);
  CharsetGrid()->SetKeepOffscreenImage(true);
  MainForm->RepaintColorForm();
  MainForm->UpdateStatus();
}

void TMDIChild::Deactivated() {
  CancelPendingOperation();
  // Only the active document keeps its picture ready; the others render again when uncovered.
  CharsetGrid()->SetKeepOffscreenImage(false);
}
