// The main window's commands: declaration, menus, toolbar, the idle update of their states, and
// the commands' keys typed in a floating window.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <span>

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ToolbarIcons.h"
#include "shell/dialogs/AboutBox.h"
#include "shell/dialogs/ShortcutsForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolTable.h"

namespace {

// The toolbar's Cut, Copy and Paste act on whatever text field has the keyboard focus.
QLineEdit* FocusedLineEdit() {
  return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

}  // namespace

// The frame's commands: one row each (see CommandTable.h). The toolbar's groups: 1 files, 2 the
// focused text field's clipboard, 3 window arrangement, 4 the floating windows.
std::span<const TMainForm::TCommand> TMainForm::Commands() {
  using M = TMainForm;
  auto icon = [](TToolbarIcon i) { return int(i); };
  static const TCommand commands[] = {
      {.Name = "FileNew",
       .Caption = "&New",
       .Shortcut = QKeySequence("Ctrl+N"),
       .Hint = "New|Create a new file",
       .Menu = "&File",
       .Icon = icon(TToolbarIcon::New),
       .Toolbar = 1,
       .Run = &M::FileNewExecute},
      {.Name = "FileOpen",
       .Caption = "&Open...",
       .Shortcut = QKeySequence("Ctrl+O"),
       .Hint = "Open|Open a file",
       .Menu = "&File",
       .Icon = icon(TToolbarIcon::Open),
       .Toolbar = 1,
       .Run = &M::FileOpenExecute},
      {.Name = "FileClose",
       .Caption = "&Close",
       .Hint = "Close|Close current file",
       .Menu = "&File",
       .Run = &M::FileCloseExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileSave",
       .Caption = "&Save",
       .Shortcut = QKeySequence("Ctrl+S"),
       .Hint = "Save|Save current file",
       .Menu = "&File",
       .Separated = true,
       .Icon = icon(TToolbarIcon::Save),
       .Toolbar = 1,
       .Run = &M::FileSaveExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileSaveAs",
       .Caption = "Save &As...",
       .Hint = "Save As|Save current file with different name",
       .Menu = "&File",
       .Run = &M::FileSaveAsExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileImport",
       .Caption = "&Import...",
       .Menu = "&File",
       .Separated = true,
       .Run = &M::FileImportExecute},
      {.Name = "FileImportBMP",
       .Caption = "Import BMP",
       .Menu = "&File",
       .Run = &M::FileImportBMPExecute},
      {.Name = "FileImportScreenPicture",
       .Caption = "Import Screen Picture...",
       .Hint = "|A picture as characters and a screen: one character for each distinct 8 x 8 cell",
       .Menu = "&File",
       .Run = &M::FileImportScreenPictureExecute},
      {.Name = "FileExport",
       .Caption = "&Export...",
       .Menu = "&File",
       .Separated = true,
       .Run = &M::FileExportExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileExportSimpleViewer",
       .Caption = "Export Simple Viewer...",
       .Menu = "&File",
       .Run = &M::FileExportSimpleViewerExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileExportBMP",
       .Caption = "Export as &BMP...",
       .Menu = "&File",
       .Run = &M::FileExportBMPExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileExportScreen",
       .Caption = "Export Screen...",
       .Hint = "|The screen's codes, its color RAM, its picture or a C64 program that shows it",
       .Menu = "&File",
       .Run = &M::FileExportScreenExecute,
       .EnabledWhen = &M::ActiveHasScreen},
      {.Name = "FileExportCharPad",
       .Caption = "Export as CharPad Project...",
       .Hint = "|The set, its colors, materials, tiles and screen as a CharPad project (.ctm)",
       .Menu = "&File",
       .Run = &M::FileExportCharPadExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "FileExit",
       .Caption = "E&xit",
       .Hint = "Exit|Exit application",
       .Menu = "&File",
       .Separated = true,
       .Run = &M::FileExitExecute},
      // The toolbar's Cut, Copy and Paste act on whatever text field has the keyboard focus.
      {.Name = "EditCut1",
       .Caption = "Cu&t",
       .Shortcut = QKeySequence::Cut,
       .Hint = "Cut|Cuts the selection and puts it on the Clipboard",
       .Icon = icon(TToolbarIcon::Cut),
       .Toolbar = 2,
       .Run = &M::CutFocusedText,
       .EnabledWhen = &M::CanCutFocusedText},
      {.Name = "EditCopy1",
       .Caption = "&Copy",
       .Shortcut = QKeySequence::Copy,
       .Hint = "Copy|Copies the selection and puts it on the Clipboard",
       .Icon = icon(TToolbarIcon::Copy),
       .Toolbar = 2,
       .Run = &M::CopyFocusedText,
       .EnabledWhen = &M::CanCopyFocusedText},
      {.Name = "EditPaste1",
       .Caption = "&Paste",
       .Shortcut = QKeySequence::Paste,
       .Hint = "Paste|Inserts Clipboard contents",
       .Icon = icon(TToolbarIcon::Paste),
       .Toolbar = 2,
       .Run = &M::PasteFocusedText,
       .EnabledWhen = &M::CanPasteFocusedText},
      // The Edit menu while no document is open; each document's Edit menu shows it too.
      {.Name = "actionPasteNew",
       .Caption = "Paste &New",
       .Shortcut = QKeySequence("Ctrl+Alt+V"),
       .Menu = "&Edit",
       .Run = &M::PasteNew,
       .EnabledWhen = &M::ClipboardHasCharset},
      // The check marks follow the windows' visibility; a click only toggles the window.
      {.Name = "actionToolWindow",
       .Caption = "&Tool Window",
       .Hint = "Tool Window",
       .Menu = "&Tools",
       .Icon = icon(TToolbarIcon::ToolWindow),
       .Toolbar = 4,
       .Run = &M::ToggleToolWindow,
       .CheckedWhen = &M::ToolWindowShown},
      {.Name = "actionColorWindow",
       .Caption = "&Color Window",
       .Hint = "Color Window",
       .Menu = "&Tools",
       .Icon = icon(TToolbarIcon::ColorWindow),
       .Toolbar = 4,
       .Run = &M::ToggleColorWindow,
       .CheckedWhen = &M::ColorWindowShown},
      {.Name = "actionEffectsWindow",
       .Caption = "&Effects Window",
       .Hint = "Effects Window",
       .Menu = "&Tools",
       .Icon = icon(TToolbarIcon::EffectsWindow),
       .Toolbar = 4,
       .Run = &M::ToggleEffectsWindow,
       .CheckedWhen = &M::EffectsWindowShown},
      {.Name = "actionPreviewWindow",
       .Caption = "&Preview",
       .Hint = "Preview|The whole character set at 1:1, 2:1 or 3:1, the part in view outlined",
       .Menu = "&Tools",
       .Run = &M::TogglePreviewWindow,
       .CheckedWhen = &M::PreviewWindowShown},
      {.Name = "actionTileWindow",
       .Caption = "T&iles",
       .Hint = "Tiles|The set's tiles: make them from a block of characters, stamp, name, tag",
       .Menu = "&Tools",
       .Run = &M::ToggleTileWindow,
       .CheckedWhen = &M::TileWindowShown},
      {.Name = "actionOptions",
       .Caption = "&Options",
       .Menu = "&Tools",
       .Separated = true,
       .Run = &M::ShowOptions},
      // The Window menu lists the document windows after these (RebuildWindowMenu).
      {.Name = "WindowCascade",
       .Caption = "&Cascade",
       .Hint = "Cascade",
       .Menu = "&Window",
       .Icon = icon(TToolbarIcon::Cascade),
       .Toolbar = 3,
       .Run = &M::WindowCascadeExecute,
       .EnabledWhen = &M::HasChildren},
      {.Name = "WindowTileHorizontal",
       .Caption = "Tile &Horizontally",
       .Hint = "Tile Horizontally",
       .Menu = "&Window",
       .Icon = icon(TToolbarIcon::TileHorizontal),
       .Toolbar = 3,
       .Run = &M::WindowTileHorizontalExecute,
       .EnabledWhen = &M::HasChildren},
      {.Name = "WindowTileVertical",
       .Caption = "Tile &Vertically",
       .Hint = "Tile Vertically",
       .Menu = "&Window",
       .Icon = icon(TToolbarIcon::TileVertical),
       .Toolbar = 3,
       .Run = &M::WindowTileVerticalExecute,
       .EnabledWhen = &M::HasChildren},
      {.Name = "actionScreen",
       .Caption = "Screen",
       .Hint = "Screen|Show the document's screen: its characters laid out as the C64 shows them",
       .Menu = "&Window",
       .Separated = true,
       .Toolbar = 5,
       .Run = &M::ShowScreenExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "WindowMinimizeAll",
       .Caption = "&Minimize All",
       .Hint = "Minimize All",
       .Menu = "&Window",
       .Run = &M::WindowMinimizeAllExecute,
       .EnabledWhen = &M::HasChildren},
      {.Name = "WindowArrangeAll",
       .Caption = "&Arrange All",
       .Hint = "Arrange All",
       .Menu = "&Window",
       .Run = &M::WindowArrangeAllExecute,
       .EnabledWhen = &M::HasChildren},
      // Where other programs put it: Ctrl+W closes the active document window, as File > Close
      // does (which keeps no key of its own).
      {.Name = "WindowClose",
       .Caption = "C&lose",
       .Shortcut = QKeySequence("Ctrl+W"),
       .Hint = "Close|Close the active document window",
       .Menu = "&Window",
       .Separated = true,
       .Run = &M::FileCloseExecute,
       .EnabledWhen = &M::HasActiveChild},
      {.Name = "HelpAbout",
       .Caption = "&About...",
       .Hint = "About|Displays program information, version number, and copyright",
       .Menu = "&Help",
       .Run = &M::HelpAboutExecute},
      {.Name = "actionTipOfTheDay",
       .Caption = "&Tip of the Day",
       .Menu = "&Help",
       .Run = &M::ShowTipOfTheDay},
      {.Name = "actionKeyboardShortcuts",
       .Caption = "&Keyboard Shortcuts",
       .Hint = "Keyboard Shortcuts|Lists every command's keys and the tool letters",
       .Menu = "&Help",
       .Run = &M::ShowKeyboardShortcuts},
  };
  return commands;
}

QAction* TMainForm::Action(std::string_view name) const {
  return FCommands.Action(name);
}

void TMainForm::CreateActions() {
  FCommands.Create(*this, Commands(), &TMainForm::RunCommand,
                   [](int i) { return ToolbarIcon(TToolbarIcon(i)); });
  // Nothing to cut, copy or paste into until a text field has the focus.
  for (const char* name : {"EditCut1", "EditCopy1", "EditPaste1"}) Action(name)->setEnabled(false);
  // One set for all document windows: each open document costs no actions or menus of its own.
  FDocumentCommands.Create(
      this, TMDIChild::Commands(), [this] { return ActiveChild(); },
      [this](const std::function<void()>& command) { RunCommand(command); });
  // Their keys work while a document window has the focus (plain Delete must not reach a text
  // field elsewhere), and only while one is active (RebuildMenuBar).
  for (QAction* a : FDocumentCommands.All()) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setEnabled(false);
    FMdiArea->addAction(a);
  }
}

// --- what the commands run ---

void TMainForm::FileExitExecute() {
  close();
}

void TMainForm::CutFocusedText() {
  if (QLineEdit* edit = FocusedLineEdit()) edit->cut();
}
void TMainForm::CopyFocusedText() {
  if (QLineEdit* edit = FocusedLineEdit()) edit->copy();
}
void TMainForm::PasteFocusedText() {
  if (QLineEdit* edit = FocusedLineEdit()) edit->paste();
}
bool TMainForm::CanCutFocusedText() const {
  const QLineEdit* edit = FocusedLineEdit();
  return edit && edit->hasSelectedText() && !edit->isReadOnly();
}
bool TMainForm::CanCopyFocusedText() const {
  const QLineEdit* edit = FocusedLineEdit();
  return edit && edit->hasSelectedText();
}
bool TMainForm::CanPasteFocusedText() const {
  const QLineEdit* edit = FocusedLineEdit();
  if (!edit || edit->isReadOnly()) return false;
  // Asked only while a text field has the focus, which is rare in this window.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void TMainForm::ToggleToolWindow() {
  ToggleWindow(&EnsureToolForm());
}
void TMainForm::ToggleColorWindow() {
  ToggleWindow(&EnsureColorForm());
}
void TMainForm::ToggleTileWindow() {
  ToggleWindow(&EnsureTileForm());
}
bool TMainForm::TileWindowShown() const {
  return TileForm && TileForm->isVisible();
}
void TMainForm::ToggleEffectsWindow() {
  ToggleWindow(&EnsureEffectsForm());
}
bool TMainForm::ToolWindowShown() const {
  return ToolForm && ToolForm->isVisible();
}
bool TMainForm::ColorWindowShown() const {
  return ColorForm && ColorForm->isVisible();
}
bool TMainForm::EffectsWindowShown() const {
  return EffectsForm && EffectsForm->isVisible();
}
void TMainForm::TogglePreviewWindow() {
  ToggleWindow(&EnsurePreviewForm());
}
bool TMainForm::PreviewWindowShown() const {
  return PreviewForm && PreviewForm->isVisible();
}

bool TMainForm::HasChildren() const {
  return !Children().isEmpty();
}

void TMainForm::WindowCascadeExecute() {
  FMdiArea->cascadeSubWindows();
}

namespace {

// Shares the MDI area among the windows that are not minimised: one above the other, each the
// full width (horizontal), or side by side, each the full height.
void TileSubWindows(QMdiArea& mdi, bool horizontal) {
  const QList<QMdiSubWindow*> windows = mdi.subWindowList();
  const QRect area = mdi.viewport()->rect();
  int visible = 0;
  for (QMdiSubWindow* w : windows) visible += w->isMinimized() ? 0 : 1;
  if (visible == 0) return;
  const int step = (horizontal ? area.height() : area.width()) / visible;
  int at = 0;
  for (QMdiSubWindow* w : windows) {
    if (w->isMinimized()) continue;
    w->showNormal();
    w->setGeometry(horizontal ? QRect(0, at, area.width(), step)
                              : QRect(at, 0, step, area.height()));
    at += step;
  }
}

}  // namespace

void TMainForm::WindowTileHorizontalExecute() {
  TileSubWindows(*FMdiArea, true);
}

void TMainForm::WindowTileVerticalExecute() {
  TileSubWindows(*FMdiArea, false);
}

void TMainForm::WindowMinimizeAllExecute() {
  for (QMdiSubWindow* w : FMdiArea->subWindowList()) w->showMinimized();
}

void TMainForm::WindowArrangeAllExecute() {
  // Lines up the minimised windows along the bottom of the area.
  const QRect area = FMdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* w : FMdiArea->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    w->move(x, area.height() - size.height());
    x += size.width();
  }
}

namespace {

// A menu caption as a list shows it: no accelerator marks, no trailing dots or blanks.
QString PlainCaption(QString caption) {
  caption.replace("&&", "\x01").remove('&').replace("\x01", "&");
  if (caption.endsWith("...")) caption.chop(3);
  return caption.trimmed();
}

QString KeysText(const QList<QKeySequence>& keys) {
  QStringList texts;
  for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
  return texts.join(", ");
}

}  // namespace

QList<TShortcutRow> TMainForm::ShortcutRows() const {
  QList<TShortcutRow> rows;
  // The frame's keys as they stand: its Cut, Copy and Paste give theirs up to a document.
  for (const QAction* action : FCommands.All()) {
    if (!action->shortcuts().isEmpty())
      rows.append(TShortcutRow{PlainCaption(action->text()), KeysText(action->shortcuts())});
  }
  for (const TCommandKeys& c : TMDIChild::CommandKeys())
    rows.append(TShortcutRow{PlainCaption(c.Caption), KeysText(c.Keys)});
  for (const TToolRow& tool : ToolTable())
    rows.append(TShortcutRow{tool.Name, QString(QChar(tool.Key))});
  rows.append(TShortcutRow{"The tool used before", "z"});
  rows.append(TShortcutRow{"Narrower tool", "["});
  rows.append(TShortcutRow{"Wider tool", "]"});
  rows.append(TShortcutRow{"Pick a color", "Alt + click"});
  rows.append(TShortcutRow{"Pan", "Space + drag, middle button drag"});
  for (int slot = 1; slot <= 4; ++slot)
    rows.append(TShortcutRow{QString("Color source %1").arg(slot), QString::number(slot)});
  return rows;
}

void TMainForm::ShowKeyboardShortcuts() {
  if (!ShortcutsForm) ShortcutsForm = new TShortcutsForm(this);
  ShortcutsForm->SetRows(ShortcutRows());
  Prompts().RunDialog(ShortcutsForm);
}

void TMainForm::HelpAboutExecute() {
  // Built on first use: it holds nothing, and its picture and rich text cost start-up time.
  if (!AboutBox) AboutBox = new TAboutBox(this);
  Prompts().RunDialog(AboutBox);
}

void TMainForm::CreateMenus() {
  FFileMenu = FCommands.MakeMenu(this, "&File");
  EditMenu = FCommands.MakeMenu(this, "&Edit");
  EditMenu->menuAction()->setStatusTip("Edit commands");
  ToolsMenu = FCommands.MakeMenu(this, "&Tools");
  WindowMenu = new QMenu("&Window", this);
  WindowMenu->menuAction()->setStatusTip("Window related commands");
  connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);
  RebuildWindowMenu();
  HelpMenu = FCommands.MakeMenu(this, "&Help");
  HelpMenu->menuAction()->setStatusTip("Help topics");

  const auto borrowed = [this](std::string_view name) { return Action(name); };
  for (const char* menu : {"&Edit", "&View", "&Charset"})
    FDocumentMenus.append(FDocumentCommands.MakeMenu(this, menu, borrowed));
  FDocumentMenus[0]->menuAction()->setStatusTip("Edit commands");
}

void TMainForm::CreateToolbar() {
  FStandardToolbar = addToolBar("Standard");
  FStandardToolbar->setObjectName("StandardToolbar");
  FStandardToolbar->setIconSize(QSize(16, 16));
  FStandardToolbar->setMovable(false);
  FStandardToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FCommands.FillToolbar(FStandardToolbar);
}

void TMainForm::ToggleWindow(QWidget* window) {
  if (!window) return;
  window->setVisible(!window->isVisible());
}

void TMainForm::MainActionListUpdate() {
  FCommands.Update(*this);
}

bool TMainForm::IsFloatingWindow(const QObject* object) const {
  const QObject* windows[] = {ToolForm, ColorForm, EffectsForm, PreviewForm};
  return object && std::find(std::begin(windows), std::end(windows), object) != std::end(windows);
}

bool TMainForm::DispatchShortcut(const QKeyEvent& event) {
  const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
  const QKeySequence key(pressed);
  // The states are walked when the event loop goes idle; this key may have come before the walk
  // that follows the last change.
  UpdateCommands();
  QList<QAction*> actions;
  if (ActiveChild())
    actions = QList<QAction*>(FDocumentCommands.All().begin(), FDocumentCommands.All().end());
  for (QAction* action : FCommands.All()) actions.append(action);
  for (QAction* action : actions) {
    for (const QKeySequence& shortcut : action->shortcuts()) {
      if (shortcut.matches(key) != QKeySequence::ExactMatch) continue;
      // A disabled command takes its key all the same, as it does in the document window.
      if (action->isEnabled()) action->trigger();
      return true;
    }
  }
  return false;
}

void TMainForm::ShowScreenExecute() {
  if (TMDIChild* child = ActiveChild()) child->ShowScreenWindow();
}
