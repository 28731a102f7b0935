// The document windows' Edit, View and Charset commands (the frame keeps one set of them for
// the active document window), what they run and their idle update.
#include <QMenu>
#include <span>

#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "shell/ScreenWin.h"
#include "transfer/CharPadImport.h"
#include "view/CharsetGrid.h"

namespace {
const char* const kViewModeNames[4] = {"1x1", "1x2", "2x1", "2x2"};
}

// The document window's commands: one row each (see CommandTable.h). The Undo and Redo captions
// are completed with the step's name by ActionListUpdate.
std::span<const TMDIChild::TCommand> TMDIChild::Commands() {
  using C = TMDIChild;
  static const TCommand commands[] = {
      {.Name = "actionUndo",
       .Caption = "&Undo ",
       .Shortcut = QKeySequence("Ctrl+Z"),
       .Menu = "&Edit",
       .Run = &C::Undo,
       .EnabledWhen = &C::CanUndo},
      {.Name = "actionRedo",
       .Caption = "&Redo ",
       .Shortcut = QKeySequence("Shift+Ctrl+Z"),
       .More = {QKeySequence("Ctrl+Y")},
       .Menu = "&Edit",
       .Run = &C::Redo,
       .EnabledWhen = &C::CanRedo},
      {.Name = "actionCut",
       .Caption = "Cu&t",
       .Shortcut = QKeySequence("Ctrl+X"),
       .Menu = "&Edit",
       .Separated = true,
       .Run = &C::actionCutExecute},
      {.Name = "actionCopy",
       .Caption = "&Copy",
       .Shortcut = QKeySequence("Ctrl+C"),
       .Menu = "&Edit",
       .Run = &C::actionCopyExecute},
      {.Name = "actionCopyText",
       .Caption = "Copy &Text to Clipboard",
       .Shortcut = QKeySequence("Ctrl+Alt+T"),
       .Menu = "&Edit",
       .Run = &C::actionCopyTextExecute},
      {.Name = "actionPaste",
       .Caption = "&Paste",
       .Shortcut = QKeySequence("Ctrl+V"),
       .Menu = "&Edit",
       .Run = &C::actionPasteExecute,
       .EnabledWhen = &C::ClipboardHasCharset},
      {.Name = "actionOver",
       .Caption = "&Over",
       .Menu = "&Edit/&Mix",
       .Run = &C::BeginOver,
       .EnabledWhen = &C::ClipboardHasCharset},
      {.Name = "actionUnder",
       .Caption = "&Under",
       .Menu = "&Edit/&Mix",
       .Run = &C::BeginUnder,
       .EnabledWhen = &C::ClipboardHasCharset},
      {.Name = "actionXOR",
       .Caption = "&XOR",
       .Menu = "&Edit/&Mix",
       .Run = &C::BeginXOR,
       .EnabledWhen = &C::ClipboardHasCharset},
      // The frame's Paste New, with the frame's own key context; ActionListUpdate sets its state.
      {.Name = "actionPasteNew", .Caption = "", .Menu = "&Edit", .Borrowed = true},
      {.Name = "actionDelete",
       .Caption = "&Delete",
       .Shortcut = QKeySequence("Ctrl+Del"),
       .More = {QKeySequence(Qt::Key_Delete)},
       .Menu = "&Edit",
       .Run = &C::DeleteArea},
      {.Name = "actionSelectAll",
       .Caption = "Se&lect All",
       .Shortcut = QKeySequence("Ctrl+A"),
       .Menu = "&Edit",
       .Run = &C::SelectAll},
      {.Name = "actionZoomIn",
       .Caption = "Zoom &In",
       .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Period),
       .More = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
       .Menu = "&View",
       .Run = &C::ZoomIn,
       .EnabledWhen = &C::CanZoomIn},
      {.Name = "actionZoomOut",
       .Caption = "Zoom &Out",
       .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Comma),
       .More = {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
       .Menu = "&View",
       .Run = &C::ZoomOut,
       .EnabledWhen = &C::CanZoomOut},
      {.Name = "ZoomItem",
       .Caption = "%1:1",
       .Menu = "&View/Zoom",
       .Items = {.First = 1, .Count = 16, .Exclusive = true},
       .RunItem = [](C& c, int z) { c.SetZoom(z); },
       .CheckedItem = [](const C& c, int z) { return z == std::clamp(c.Zoom(), 1, 16); }},
      {.Name = "actionGrid",
       .Caption = "&Grid",
       .Shortcut = QKeySequence("Ctrl+G"),
       .Menu = "&View",
       .Separated = true,
       .Run = &C::ToggleGrid,
       .CheckedWhen = &C::Grid},
      {.Name = "actionMulticolor",
       .Caption = "&Multicolor",
       .Shortcut = QKeySequence("Ctrl+M"),
       .Menu = "&Charset",
       .Run = &C::ToggleMulticolor,
       .CheckedWhen = &C::Multicolor},
      // The rule decides what the picture shows, so it is found under View as well as beside
      // Multicolor in the Charset menu: one action in both places, checked and enabled alike.
      {.Name = "actionC64ColorRule",
       .Caption = "C64 Color RAM Rule",
       .Hint = "|Show each cell as the C64 does: color RAM 0-7 hi-res, 8-15 multicolor",
       .Menu = "&Charset",
       .AlsoIn = "&View",
       .Run = &C::ToggleC64ColorRule,
       .EnabledWhen = &C::Multicolor,
       .CheckedWhen = &C::C64ColorRule},
      {.Name = "actionEcm",
       .Caption = "&Extended Color Mode",
       .Hint = "|Show characters 0-63 on four backgrounds, $D021-$D024, as the C64's ECM does",
       .Menu = "&Charset",
       .Run = &C::ToggleEcm,
       .CheckedWhen = &C::Ecm},
      {.Name = "actionLineBasedColor",
       .Caption = "&Line Based Color",
       .Shortcut = QKeySequence("Ctrl+Alt+L"),
       .Menu = "&Charset",
       .Run = &C::ToggleLineBasedColor,
       .CheckedWhen = &C::LineBasedColor},
      {.Name = "actionOverrideColor",
       .Caption = "&Override Color RAM",
       .Shortcut = QKeySequence("Ctrl+Alt+O"),
       .Menu = "&Charset",
       .Run = &C::ToggleOverrideColor,
       .CheckedWhen = &C::OverrideColor},
      {.Name = "ViewModeItem",
       .Caption = "View as %1",
       .Menu = "&Charset",
       .Separated = true,
       .Items = {.First = 0, .Count = 4, .Words = kViewModeNames, .Exclusive = true},
       .RunItem = [](C& c, int m) { c.UserSetViewMode(TCharsetViewMode(m)); },
       .CheckedItem = [](const C& c, int m) { return m == c.ViewMode(); }},
      {.Name = "RemapItem",
       .Caption = "Remap to %1",
       .Menu = "&Charset",
       .Separated = true,
       .Items = {.First = 0, .Count = 4, .Words = kViewModeNames},
       .RunItem = [](C& c, int m) { c.RemapTo(TCharsetViewMode(m)); },
       .EnabledItem = [](const C& c, int m) { return m != c.ViewMode(); }},
      {.Name = "actionImportColors",
       .Caption = "Import Colors...",
       .Menu = "&Charset",
       .Separated = true,
       .Run = &C::ImportColors},
      {.Name = "actionExportColors",
       .Caption = "Export Colors...",
       .Menu = "&Charset",
       .Run = &C::ExportColors},
      {.Name = "actionRemoveDuplicates",
       .Caption = "Remove Duplicate Characters",
       .Hint = "|Merge the characters drawn alike; the screen shows the one kept",
       .Menu = "&Charset",
       .Separated = true,
       .Run = &C::RemoveDuplicates,
       .EnabledWhen = &C::HasScreen},
  };
  return commands;
}

QAction* TMDIChild::Action(std::string_view name) const {
  return MainForm->DocumentCommands().Action(name);
}
QAction* TMDIChild::ZoomItem(int zoom) const {
  return MainForm->DocumentCommands().Action("ZoomItem", std::clamp(zoom, 1, 16));
}
QAction* TMDIChild::ViewModeItem(int mode) const {
  return MainForm->DocumentCommands().Action("ViewModeItem", mode & 3);
}
QAction* TMDIChild::RemapItem(int mode) const {
  return MainForm->DocumentCommands().Action("RemapItem", mode & 3);
}

QList<TCommandKeys> TMDIChild::CommandKeys() {
  return TCommandSet<TMDIChild>::Keys(Commands());
}

QList<QMenu*> TMDIChild::MergedMenus() const {
  return MainForm->DocumentMenus();
}

void TMDIChild::ActionListUpdate() {
  MainForm->DocumentCommands().Update(*this);
  // The frame's Paste New sits in the documents' Edit menu too.
  MainForm->Action("actionPasteNew")->setEnabled(ClipboardHasCharset());
  std::string_view name;
  UndoBuffer().UndoName(name);
  Action("actionUndo")->setText("&Undo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
  name = {};
  UndoBuffer().RedoName(name);
  Action("actionRedo")->setText("&Redo " + QString::fromUtf8(name.data(), qsizetype(name.size())));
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
  ZoomStepAt(1, KeyZoomAnchor());
}
void TMDIChild::ZoomOut() {
  ZoomStepAt(-1, KeyZoomAnchor());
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

bool TMDIChild::ScreenWindowSettled() {
  if (!FScreenWindow) return true;
  // A button held over the screen: the stroke there paints on the screen of its press.
  if (FScreenWindow->MouseHeld()) return false;
  // A figure, paste placement or polygon shown there would come back over what the step brings.
  FScreenWindow->CancelFigure();
  return true;
}

void TMDIChild::Undo() {
  // Undo first withdraws what is half done; only a second Undo goes back a step.
  if (PendingTool()) {
    CancelPendingOperation();
    return;
  }
  if (MouseDown || !ScreenWindowSettled()) return;
  if (UndoBuffer().Current() < 1) return;
  // A change as any other: its end tells every view what the snapshot brought back.
  TChangeScope scope(*this);
  const TActionEntry undone = UndoBuffer().Entry(UndoBuffer().Current());
  UndoBuffer().Undo();
  if (IsRemapAction(undone.Action)) SetViewMode(RemapSourceModes[undone.Slot]);
  // The snapshot brought the rule back with the data: the view, menu and status follow it.
  SetC64ColorRule(Document().C64ColorRule);
  SyncModeFromDocument();
}

void TMDIChild::Redo() {
  if (PendingTool() || MouseDown || !ScreenWindowSettled()) return;
  if (UndoBuffer().Top() < UndoBuffer().Current() + 2) return;
  TChangeScope scope(*this);
  const uint8_t redone = UndoBuffer().Entry(UndoBuffer().Current() + 1).Action;
  UndoBuffer().Redo();
  if (IsRemapAction(redone)) SetViewMode(TCharsetViewMode(redone - uaRemapTo1x1));
  SetC64ColorRule(Document().C64ColorRule);
  SyncModeFromDocument();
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
  const std::vector<uint8_t> colors = ReadColorFile(LocalPath(name));
  TEditStep step(*this, uaReplaceColor);
  ApplyCharacterColors(Document(), colors.data(), colors.size());
}

void TMDIChild::ExportColors() {
  const QString name = MainForm->Prompts().AskSaveFileName(
      this, ColorsDialogRequest("Export Colors", false), ColorsDialogState());
  if (name.isEmpty()) return;
  ExportColorFile(Document(), LocalPath(name));
}
