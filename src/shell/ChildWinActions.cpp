// The document window's Edit, View and Charset menus, their commands and their idle update.
#include <QActionGroup>
#include <QMenu>
#include <span>

#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "shell/ShellAction.h"
#include "transfer/CharPadImport.h"
#include "view/CharsetGrid.h"

namespace {
const char* const kViewModeNames[4] = {"1x1", "1x2", "2x1", "2x2"};
}

// One command of the document window: the QAction it is kept in, caption, shortcut, what it runs
// (through RunCommand) and when it is enabled or checked (asked by ActionListUpdate). More holds
// second shortcuts that other editors taught people; the menu shows the first, the tool tip all.
struct TMDIChild::TCommand {
  const char* Name;
  QAction* TMDIChild::*Action;
  const char* Caption;
  QKeySequence Shortcut;
  void (TMDIChild::*Run)();
  bool (TMDIChild::*EnabledWhen)() const = nullptr;
  bool (TMDIChild::*CheckedWhen)() const = nullptr;
  QList<QKeySequence> More = {};
  const char* Hint = nullptr;  // the status tip
};

std::span<const TMDIChild::TCommand> TMDIChild::Commands() {
  using C = TMDIChild;
  static const TCommand commands[] = {
      {"actionUndo", &C::actionUndo, "&Undo ", QKeySequence("Ctrl+Z"), &C::Undo, &C::CanUndo},
      {"actionRedo",
       &C::actionRedo,
       "&Redo ",
       QKeySequence("Shift+Ctrl+Z"),
       &C::Redo,
       &C::CanRedo,
       nullptr,
       {QKeySequence("Ctrl+Y")}},
      {"actionCut", &C::actionCut, "Cu&t", QKeySequence("Ctrl+X"), &C::actionCutExecute},
      {"actionCopy", &C::actionCopy, "&Copy", QKeySequence("Ctrl+C"), &C::actionCopyExecute},
      {"actionCopyText", &C::actionCopyText, "Copy &Text to Clipboard", QKeySequence("Ctrl+Alt+T"),
       &C::actionCopyTextExecute},
      {"actionPaste", &C::actionPaste, "&Paste", QKeySequence("Ctrl+V"), &C::actionPasteExecute,
       &C::ClipboardHasCharset},
      {"actionOver", &C::actionOver, "&Over", {}, &C::BeginOver, &C::ClipboardHasCharset},
      {"actionUnder", &C::actionUnder, "&Under", {}, &C::BeginUnder, &C::ClipboardHasCharset},
      {"actionXOR", &C::actionXOR, "&XOR", {}, &C::BeginXOR, &C::ClipboardHasCharset},
      {"actionDelete",
       &C::actionDelete,
       "&Delete",
       QKeySequence("Ctrl+Del"),
       &C::DeleteArea,
       nullptr,
       nullptr,
       {QKeySequence(Qt::Key_Delete)}},
      {"actionSelectAll", &C::actionSelectAll, "Se&lect All", QKeySequence("Ctrl+A"),
       &C::SelectAll},
      {"actionZoomIn",
       &C::actionZoomIn,
       "Zoom &In",
       QKeySequence(Qt::CTRL | Qt::Key_Period),
       &C::ZoomIn,
       &C::CanZoomIn,
       nullptr,
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
      {"actionZoomOut",
       &C::actionZoomOut,
       "Zoom &Out",
       QKeySequence(Qt::CTRL | Qt::Key_Comma),
       &C::ZoomOut,
       &C::CanZoomOut,
       nullptr,
       {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"actionGrid", &C::actionGrid, "&Grid", QKeySequence("Ctrl+G"), &C::ToggleGrid, nullptr,
       &C::Grid},
      {"actionMulticolor", &C::actionMulticolor, "&Multicolor", QKeySequence("Ctrl+M"),
       &C::ToggleMulticolor, nullptr, &C::Multicolor},
      {"actionC64ColorRule",
       &C::actionC64ColorRule,
       "C64 Color RAM Rule",
       {},
       &C::ToggleC64ColorRule,
       &C::Multicolor,
       &C::C64ColorRule,
       {},
       "Show each cell as the C64 does: color RAM 0-7 hi-res, 8-15 multicolor"},
      {"actionLineBasedColor", &C::actionLineBasedColor, "&Line Based Color",
       QKeySequence("Ctrl+Alt+L"), &C::ToggleLineBasedColor, nullptr, &C::LineBasedColor},
      {"actionOverrideColor", &C::actionOverrideColor, "&Override Color RAM",
       QKeySequence("Ctrl+Alt+O"), &C::ToggleOverrideColor, nullptr, &C::OverrideColor},
      {"actionImportColors", &C::actionImportColors, "Import Colors...", {}, &C::ImportColors},
      {"actionExportColors", &C::actionExportColors, "Export Colors...", {}, &C::ExportColors},
  };
  return commands;
}

QAction* TMDIChild::Action(std::string_view name) const {
  for (const TCommand& c : Commands())
    if (name == c.Name) return this->*c.Action;
  return nullptr;
}

QList<TMDIChild::TCommandKeys> TMDIChild::CommandKeys() {
  QList<TCommandKeys> keys;
  for (const TCommand& c : Commands())
    if (!c.Shortcut.isEmpty()) keys.append(TCommandKeys{c.Caption, QList{c.Shortcut} + c.More});
  return keys;
}

QList<QMenu*> TMDIChild::MergedMenus() const {
  return {EditMenu, ViewMenu, CharsetMenu};
}

void TMDIChild::Connect(QAction* action, std::function<void()> run) {
  connect(action, &QAction::triggered, this, [this, run] { RunCommand(run); });
}

void TMDIChild::CreateMenus() {
  for (const TCommand& c : Commands()) {
    QAction* action = MakeAction(this, c.Caption, c.Shortcut);
    if (!c.More.isEmpty()) {
      const QList<QKeySequence> keys = QList{c.Shortcut} + c.More;
      action->setShortcuts(keys);
      QStringList texts;
      for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
      action->setToolTip(QString(c.Caption).remove('&').trimmed() + " (" + texts.join(", ") + ")");
    }
    if (c.CheckedWhen) action->setCheckable(true);
    if (c.Hint) action->setStatusTip(c.Hint);
    Connect(action, [this, run = c.Run] { (this->*run)(); });
    this->*c.Action = action;
  }

  EditMenu = new QMenu("&Edit", this);
  EditMenu->menuAction()->setStatusTip("Edit commands");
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
  EditMenu->addAction(MainForm->Action("actionPasteNew"));
  EditMenu->addAction(actionDelete);
  EditMenu->addAction(actionSelectAll);

  ViewMenu = new QMenu("&View", this);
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
    Connect(item, [this, z] { SetZoom(z); });
    ZoomItems[z] = item;
  }
  ViewMenu->addSeparator();
  ViewMenu->addAction(actionGrid);
  // The rule decides what the picture shows, so it is found under View as well as beside
  // Multicolor in the Charset menu: one action in both places, checked and enabled alike.
  ViewMenu->addAction(actionC64ColorRule);

  CharsetMenu = new QMenu("&Charset", this);
  for (QAction* a :
       {actionMulticolor, actionC64ColorRule, actionLineBasedColor, actionOverrideColor}) {
    CharsetMenu->addAction(a);
  }
  CharsetMenu->addSeparator();
  auto* modeGroup = new QActionGroup(this);
  for (int m = 0; m < 4; ++m) {
    QAction* item = MakeAction(this, QString("View as ") + kViewModeNames[m]);
    item->setCheckable(true);
    modeGroup->addAction(item);
    CharsetMenu->addAction(item);
    Connect(item, [this, m] { UserSetViewMode(TCharsetViewMode(m)); });
    ViewModeItems[m] = item;
  }
  CharsetMenu->addSeparator();
  for (int m = 0; m < 4; ++m) {
    QAction* item = MakeAction(this, QString("Remap to ") + kViewModeNames[m]);
    CharsetMenu->addAction(item);
    Connect(item, [this, m] { RemapTo(TCharsetViewMode(m)); });
    RemapItems[m] = item;
  }
  CharsetMenu->addSeparator();
  CharsetMenu->addAction(actionImportColors);
  CharsetMenu->addAction(actionExportColors);
  // Shortcuts of the merged menus must work while the grid has the focus, also when the menu
  // bar shows another document's menus for a moment.
  addActions(EditMenu->actions());
  addActions(MixMenu->actions());
  addActions(ViewMenu->actions());
  addActions(CharsetMenu->actions());
  removeAction(MainForm->Action("actionPasteNew"));  // the main window's own, with its own context
  for (QAction* a : actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void TMDIChild::ActionListUpdate() {
  for (const TCommand& c : Commands()) {
    QAction* action = this->*c.Action;
    if (c.EnabledWhen) action->setEnabled((this->*c.EnabledWhen)());
    if (c.CheckedWhen) action->setChecked((this->*c.CheckedWhen)());
  }
  // The frame's Paste New sits in this window's Edit menu too.
  MainForm->Action("actionPasteNew")->setEnabled(ClipboardHasCharset());
  ZoomItems[std::clamp(Zoom(), 1, 16)]->setChecked(true);
  const TCharsetViewMode mode = ViewMode();
  for (int m = 0; m < 4; ++m) {
    ViewModeItems[m]->setChecked(m == mode);
    RemapItems[m]->setEnabled(m != mode);
  }
  std::string_view name;
  UndoBuffer().UndoName(name);
  actionUndo->setText("&Undo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
  name = {};
  UndoBuffer().RedoName(name);
  actionRedo->setText("&Redo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
}

bool TMDIChild::CanUndo() const {
  std::string_view name;
  return UndoBuffer().UndoName(name);
}
bool TMDIChild::CanRedo() const {
  std::string_view name;
  return UndoBuffer().RedoName(name);
}
bool TMDIChild::ClipboardHasCharset() const {
  return MainForm->ClipboardHasCharset();
}
bool TMDIChild::CanZoomIn() const {
  return Zoom() < 16;
}
bool TMDIChild::CanZoomOut() const {
  return Zoom() > 1;
}
void TMDIChild::ZoomIn() {
  SetZoom(Zoom() + 1);
}
void TMDIChild::ZoomOut() {
  SetZoom(Zoom() - 1);
}
void TMDIChild::ToggleGrid() {
  SetGrid(!Grid());
}
void TMDIChild::ToggleMulticolor() {
  UserSetMulticolor(!Multicolor());
}
void TMDIChild::ToggleC64ColorRule() {
  UserSetC64ColorRule(!C64ColorRule());
}
void TMDIChild::ToggleLineBasedColor() {
  UserSetLineBasedColor(!LineBasedColor());
}
void TMDIChild::ToggleOverrideColor() {
  SetOverrideColor(!OverrideColor());
}

void TMDIChild::Undo() {
  // Undo first withdraws what is half done; only a second Undo goes back a step.
  if (PendingTool()) {
    CancelPendingOperation();
    return;
  }
  if (MouseDown) return;
  if (UndoBuffer().Current() < 1) return;
  const TActionEntry undone = UndoBuffer().Entry(UndoBuffer().Current());
  UndoBuffer().Undo();
  if (IsRemapAction(undone.Action)) SetViewMode(RemapSourceModes[undone.Slot]);
  // The snapshot brought the rule back with the data: the view, menu and status follow it.
  SetC64ColorRule(Document().C64ColorRule);
  CharsetGrid()->update();
}

void TMDIChild::Redo() {
  if (PendingTool() || MouseDown) return;
  if (UndoBuffer().Top() < UndoBuffer().Current() + 2) return;
  const uint8_t redone = UndoBuffer().Entry(UndoBuffer().Current() + 1).Action;
  UndoBuffer().Redo();
  if (IsRemapAction(redone)) SetViewMode(TCharsetViewMode(redone - uaRemapTo1x1));
  SetC64ColorRule(Document().C64ColorRule);
  CharsetGrid()->update();
}

void TMDIChild::SelectAll() {
  CancelPendingOperation();
  CharsetGrid()->SetSelection(0, 0, kCellColumns - 1, kCellRows - 1);
}

void TMDIChild::DeleteArea() {
  // Delete empties the working area exactly as the Clear effect does, and is undone as one.
  TEditStep step(*this, uaClear);
  const QRect a = CharsetGrid()->WorkingArea();
  MainForm->Effects().ClearArea(Document(), TPixelArea{a.left(), a.top(), a.right(), a.bottom()});
}

// --- color files ---

namespace {

TFileDialogRequest ColorsDialogRequest(const QString& title, bool open) {
  TFileDialogRequest request;
  request.Title = title;
  request.Filters = "Color Files (*.bin *.col);;All Files (*.*)";
  request.MustExist = open;
  request.ConfirmOverwrite = !open;
  return request;
}

// One remembered name and filter for both directions, kept while the program runs.
TFileDialogState& ColorsDialogState() {
  static TFileDialogState state;
  return state;
}

}  // namespace

void TMDIChild::ImportColors() {
  const QString name = MainForm->Prompts().AskOpenFileName(
      this, ColorsDialogRequest("Import Colors", true), ColorsDialogState());
  if (name.isEmpty()) return;
  // Read before the step: a file that cannot be read changes nothing and leaves no undo step.
  const std::vector<uint8_t> colors = ReadColorFile(name.toLocal8Bit().toStdString());
  TEditStep step(*this, uaReplaceColor);
  ApplyCharacterColors(Document(), colors.data(), colors.size());
}

void TMDIChild::ExportColors() {
  const QString name = MainForm->Prompts().AskSaveFileName(
      this, ColorsDialogRequest("Export Colors", false), ColorsDialogState());
  if (name.isEmpty()) return;
  ExportColorFile(Document(), name.toLocal8Bit().toStdString());
}
