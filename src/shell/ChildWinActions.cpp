// The document window's Edit, View and Charset menus, their commands and their idle update.
#include <QActionGroup>
#include <QMenu>

#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "shell/ShellAction.h"
#include "view/CharsetGrid.h"

namespace {
const char* const kViewModeNames[4] = {"1x1", "1x2", "2x1", "2x2"};
}

void TMDIChild::CreateMenus() {
  auto command = [this](QAction* action, std::function<void()> run) {
    connect(action, &QAction::triggered, this, [this, run] { RunCommand(run); });
  };

  EditMenu = new QMenu("&Edit", this);
  EditMenu->menuAction()->setStatusTip("Edit commands");
  actionUndo = MakeAction(this, "&Undo ", QKeySequence("Ctrl+Z"));
  command(actionUndo, [this] { Undo(); });
  actionRedo = MakeAction(this, "&Redo ", QKeySequence("Shift+Ctrl+Z"));
  command(actionRedo, [this] { Redo(); });
  // Cut, Copy, Copy Text, Paste and Mix are wired with the clipboard commands
  // (ChildWinClipboard.cpp).
  actionCut = MakeAction(this, "Cu&t", QKeySequence("Ctrl+X"));
  actionCopy = MakeAction(this, "&Copy", QKeySequence("Ctrl+C"));
  actionCopyText = MakeAction(this, "Copy &Text to Clipboard", QKeySequence("Ctrl+Alt+T"));
  actionPaste = MakeAction(this, "&Paste", QKeySequence("Ctrl+V"));
  actionOver = MakeAction(this, "&Over");
  actionUnder = MakeAction(this, "&Under");
  actionXOR = MakeAction(this, "&XOR");
  ConnectClipboardCommands();
  actionDelete = MakeAction(this, "&Delete", QKeySequence("Ctrl+Del"));
  command(actionDelete, [this] { DeleteArea(); });
  actionSelectAll = MakeAction(this, "Se&lect All", QKeySequence("Ctrl+A"));
  command(actionSelectAll, [this] { SelectAll(); });
  EditMenu->addAction(actionUndo);
  EditMenu->addAction(actionRedo);
  EditMenu->addSeparator();
  EditMenu->addAction(actionCut);
  EditMenu->addAction(actionCopy);
  EditMenu->addAction(actionCopyText);
  EditMenu->addAction(actionPaste);
  MixMenu = EditMenu->addMenu("&Mix");
  MixMenu->addAction(actionOver);
  MixMenu->addAction(actionUnder);
  MixMenu->addAction(actionXOR);
  EditMenu->addAction(MainForm->actionPasteNew);
  EditMenu->addAction(actionDelete);
  EditMenu->addAction(actionSelectAll);

  ViewMenu = new QMenu("&View", this);
  actionZoomIn = MakeAction(this, "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Period));
  command(actionZoomIn, [this] { SetZoom(Zoom() + 1); });
  actionZoomOut = MakeAction(this, "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Comma));
  command(actionZoomOut, [this] { SetZoom(Zoom() - 1); });
  ViewMenu->addAction(actionZoomIn);
  ViewMenu->addAction(actionZoomOut);
  ZoomMenu = ViewMenu->addMenu("Zoom");
  auto* zoomGroup = new QActionGroup(this);
  for (int z = 1; z <= 16; ++z) {
    QAction* item = MakeAction(this, QString("%1:1").arg(z));
    item->setCheckable(true);
    item->setData(z);  // the item's tag
    zoomGroup->addAction(item);
    ZoomMenu->addAction(item);
    command(item, [this, z] { SetZoom(z); });
    ZoomItems[z] = item;
  }
  ViewMenu->addSeparator();
  actionGrid = MakeAction(this, "&Grid", QKeySequence("Ctrl+G"));
  actionGrid->setCheckable(true);
  command(actionGrid, [this] { SetGrid(!Grid()); });
  ViewMenu->addAction(actionGrid);

  CharsetMenu = new QMenu("&Charset", this);
  actionMulticolor = MakeAction(this, "&Multicolor", QKeySequence("Ctrl+M"));
  command(actionMulticolor, [this] { UserSetMulticolor(!Multicolor()); });
  actionLineBasedColor = MakeAction(this, "&Line Based Color", QKeySequence("Ctrl+Alt+L"));
  command(actionLineBasedColor, [this] { UserSetLineBasedColor(!LineBasedColor()); });
  actionOverrideColor = MakeAction(this, "&Override Color RAM", QKeySequence("Ctrl+Alt+O"));
  command(actionOverrideColor, [this] { SetOverrideColor(!OverrideColor()); });
  for (QAction* a : {actionMulticolor, actionLineBasedColor, actionOverrideColor}) {
    a->setCheckable(true);
    CharsetMenu->addAction(a);
  }
  CharsetMenu->addSeparator();
  auto* modeGroup = new QActionGroup(this);
  for (int m = 0; m < 4; ++m) {
    QAction* item = MakeAction(this, QString("View as ") + kViewModeNames[m]);
    item->setCheckable(true);
    modeGroup->addAction(item);
    CharsetMenu->addAction(item);
    command(item, [this, m] { UserSetViewMode(TCharsetViewMode(m)); });
    ViewModeItems[m] = item;
  }
  CharsetMenu->addSeparator();
  for (int m = 0; m < 4; ++m) {
    QAction* item = MakeAction(this, QString("Remap to ") + kViewModeNames[m]);
    CharsetMenu->addAction(item);
    command(item, [this, m] { RemapTo(TCharsetViewMode(m)); });
    RemapItems[m] = item;
  }
  // Shortcuts of the merged menus must work while the grid has the focus, also when the menu
  // bar shows another document's menus for a moment.
  addActions(EditMenu->actions());
  addActions(MixMenu->actions());
  addActions(ViewMenu->actions());
  addActions(CharsetMenu->actions());
  removeAction(MainForm->actionPasteNew);  // the main window's own, with its own context
  for (QAction* a : actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void TMDIChild::ActionListUpdate() {
  actionGrid->setChecked(Grid());
  actionZoomIn->setEnabled(Zoom() < 16);
  actionZoomOut->setEnabled(Zoom() > 1);
  ZoomItems[std::clamp(Zoom(), 1, 16)]->setChecked(true);
  const TCharsetViewMode mode = ViewMode();
  for (int m = 0; m < 4; ++m) {
    ViewModeItems[m]->setChecked(m == mode);
    RemapItems[m]->setEnabled(m != mode);
  }
  actionMulticolor->setChecked(Multicolor());
  actionLineBasedColor->setChecked(LineBasedColor());
  actionOverrideColor->setChecked(OverrideColor());
  const bool canPaste = MainForm->ClipboardHasCharset();
  for (QAction* a : {actionPaste, actionOver, actionUnder, actionXOR, MainForm->actionPasteNew}) {
    a->setEnabled(canPaste);
  }
  std::string_view name;
  const bool canUndo = UndoBuffer.UndoName(name);
  actionUndo->setEnabled(canUndo);
  actionUndo->setText("&Undo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
  name = {};
  const bool canRedo = UndoBuffer.RedoName(name);
  actionRedo->setEnabled(canRedo);
  actionRedo->setText("&Redo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
}

void TMDIChild::Undo() {
  // Undo first withdraws what is half done; only a second Undo goes back a step.
  if (PendingTool()) {
    CancelPendingOperation();
    return;
  }
  if (MouseDown) return;
  if (UndoBuffer.Current() < 1) return;
  const TActionEntry undone = UndoBuffer.Entry(UndoBuffer.Current());
  UndoBuffer.Undo();
  if (IsRemapAction(undone.Action)) SetViewMode(RemapSourceModes[undone.Slot]);
  CharsetGrid->update();
}

void TMDIChild::Redo() {
  if (PendingTool() || MouseDown) return;
  if (UndoBuffer.Top() < UndoBuffer.Current() + 2) return;
  const uint8_t redone = UndoBuffer.Entry(UndoBuffer.Current() + 1).Action;
  UndoBuffer.Redo();
  if (IsRemapAction(redone)) SetViewMode(TCharsetViewMode(redone - uaRemapTo1x1));
  CharsetGrid->update();
}

void TMDIChild::SelectAll() {
  CancelPendingOperation();
  CharsetGrid->SetSelection(0, 0, kCellColumns - 1, kCellRows - 1);
}

void TMDIChild::DeleteArea() {
  // Delete empties the working area exactly as the Clear effect does, and is undone as one.
  TEditStep step(*this, uaClear);
  const QRect a = CharsetGrid->WorkingArea();
  MainForm->Effects.ClearArea(Document(), TPixelArea{a.left(), a.top(), a.right(), a.bottom()});
}
