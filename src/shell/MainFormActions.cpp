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
#include "shell/ShellAction.h"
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

// One command of the frame: the QAction it is kept in, its caption, shortcut, hint ("short|long":
// tool tip and status tip), toolbar picture, what it runs (through RunCommand, so what it throws
// is shown) and when it is enabled or checked (asked by MainActionListUpdate; none: always
// enabled, never checked).
struct TMainForm::TCommand {
  const char* Name;
  QAction* TMainForm::*Action;
  const char* Caption;
  QKeySequence Shortcut;
  const char* Hint;
  int Icon;  // a TToolbarIcon, or -1
  void (TMainForm::*Run)();
  bool (TMainForm::*EnabledWhen)() const = nullptr;
  bool (TMainForm::*CheckedWhen)() const = nullptr;
};

std::span<const TMainForm::TCommand> TMainForm::Commands() {
  using M = TMainForm;
  constexpr int none = -1;
  auto icon = [](TToolbarIcon i) { return int(i); };
  static const TCommand commands[] = {
      {"FileNew", &M::FileNew, "&New", QKeySequence("Ctrl+N"), "New|Create a new file",
       icon(TToolbarIcon::New), &M::FileNewExecute},
      {"FileOpen", &M::FileOpen, "&Open...", QKeySequence("Ctrl+O"), "Open|Open a file",
       icon(TToolbarIcon::Open), &M::FileOpenExecute},
      {"FileClose",
       &M::FileClose,
       "&Close",
       {},
       "Close|Close current file",
       none,
       &M::FileCloseExecute,
       &M::HasActiveChild},
      {"FileSave", &M::FileSave, "&Save", QKeySequence("Ctrl+S"), "Save|Save current file",
       icon(TToolbarIcon::Save), &M::FileSaveExecute, &M::HasActiveChild},
      {"FileSaveAs",
       &M::FileSaveAs,
       "Save &As...",
       {},
       "Save As|Save current file with different name",
       none,
       &M::FileSaveAsExecute,
       &M::HasActiveChild},
      {"FileImport", &M::FileImport, "&Import...", {}, "", none, &M::FileImportExecute},
      {"FileImportBMP", &M::FileImportBMP, "Import BMP", {}, "", none, &M::FileImportBMPExecute},
      {"FileExport",
       &M::FileExport,
       "&Export...",
       {},
       "",
       none,
       &M::FileExportExecute,
       &M::HasActiveChild},
      {"FileExportSimpleViewer",
       &M::FileExportSimpleViewer,
       "Export Simple Viewer...",
       {},
       "",
       none,
       &M::FileExportSimpleViewerExecute,
       &M::HasActiveChild},
      {"FileExportBMP",
       &M::FileExportBMP,
       "Export as &BMP...",
       {},
       "",
       none,
       &M::FileExportBMPExecute,
       &M::HasActiveChild},
      {"FileExit", &M::FileExit, "E&xit", {}, "Exit|Exit application", none, &M::FileExitExecute},
      // The toolbar's Cut, Copy and Paste act on whatever text field has the keyboard focus.
      {"EditCut1", &M::EditCut1, "Cu&t", QKeySequence::Cut,
       "Cut|Cuts the selection and puts it on the Clipboard", icon(TToolbarIcon::Cut),
       &M::CutFocusedText, &M::CanCutFocusedText},
      {"EditCopy1", &M::EditCopy1, "&Copy", QKeySequence::Copy,
       "Copy|Copies the selection and puts it on the Clipboard", icon(TToolbarIcon::Copy),
       &M::CopyFocusedText, &M::CanCopyFocusedText},
      {"EditPaste1", &M::EditPaste1, "&Paste", QKeySequence::Paste,
       "Paste|Inserts Clipboard contents", icon(TToolbarIcon::Paste), &M::PasteFocusedText,
       &M::CanPasteFocusedText},
      {"actionPasteNew", &M::actionPasteNew, "Paste &New", QKeySequence("Ctrl+Alt+V"), "", none,
       &M::PasteNew, &M::ClipboardHasCharset},
      // The check marks follow the windows' visibility; a click only toggles the window.
      {"actionToolWindow",
       &M::actionToolWindow,
       "&Tool Window",
       {},
       "Tool Window",
       icon(TToolbarIcon::ToolWindow),
       &M::ToggleToolWindow,
       nullptr,
       &M::ToolWindowShown},
      {"actionColorWindow",
       &M::actionColorWindow,
       "&Color Window",
       {},
       "Color Window",
       icon(TToolbarIcon::ColorWindow),
       &M::ToggleColorWindow,
       nullptr,
       &M::ColorWindowShown},
      {"actionEffectsWindow",
       &M::actionEffectsWindow,
       "&Effects Window",
       {},
       "Effects Window",
       icon(TToolbarIcon::EffectsWindow),
       &M::ToggleEffectsWindow,
       nullptr,
       &M::EffectsWindowShown},
      {"actionPreviewWindow",
       &M::actionPreviewWindow,
       "&Preview",
       {},
       "Preview|The whole character set at 1:1, 2:1 or 3:1, the part in view outlined",
       none,
       &M::TogglePreviewWindow,
       nullptr,
       &M::PreviewWindowShown},
      {"actionOptions", &M::actionOptions, "&Options", {}, "", none, &M::ShowOptions},
      {"WindowCascade",
       &M::WindowCascade,
       "&Cascade",
       {},
       "Cascade",
       icon(TToolbarIcon::Cascade),
       &M::WindowCascadeExecute,
       &M::HasChildren},
      {"WindowTileHorizontal",
       &M::WindowTileHorizontal,
       "Tile &Horizontally",
       {},
       "Tile Horizontally",
       icon(TToolbarIcon::TileHorizontal),
       &M::WindowTileHorizontalExecute,
       &M::HasChildren},
      {"WindowTileVertical",
       &M::WindowTileVertical,
       "Tile &Vertically",
       {},
       "Tile Vertically",
       icon(TToolbarIcon::TileVertical),
       &M::WindowTileVerticalExecute,
       &M::HasChildren},
      {"WindowMinimizeAll",
       &M::WindowMinimizeAll,
       "&Minimize All",
       {},
       "Minimize All",
       none,
       &M::WindowMinimizeAllExecute,
       &M::HasChildren},
      {"WindowArrangeAll",
       &M::WindowArrangeAll,
       "&Arrange All",
       {},
       "Arrange All",
       none,
       &M::WindowArrangeAllExecute,
       &M::HasChildren},
      {"HelpAbout",
       &M::HelpAbout,
       "&About...",
       {},
       "About|Displays program information, version number, and copyright",
       none,
       &M::HelpAboutExecute},
      {"actionTipOfTheDay",
       &M::actionTipOfTheDay,
       "&Tip of the Day",
       {},
       "",
       none,
       &M::ShowTipOfTheDay},
      {"actionKeyboardShortcuts",
       &M::actionKeyboardShortcuts,
       "&Keyboard Shortcuts",
       {},
       "Keyboard Shortcuts|Lists every command's keys and the tool letters",
       none,
       &M::ShowKeyboardShortcuts},
  };
  return commands;
}

QAction* TMainForm::Action(std::string_view name) const {
  for (const TCommand& c : Commands())
    if (name == c.Name) return this->*c.Action;
  return nullptr;
}

void TMainForm::CreateActions() {
  for (const TCommand& c : Commands()) {
    QAction* action = MakeAction(this, c.Caption, c.Shortcut, c.Hint);
    if (c.Icon >= 0) action->setIcon(ToolbarIcon(TToolbarIcon(c.Icon)));
    if (c.CheckedWhen) action->setCheckable(true);
    const auto run = c.Run;
    connect(action, &QAction::triggered, this,
            [this, run] { RunCommand([this, run] { (this->*run)(); }); });
    this->*c.Action = action;
  }
  // Nothing to cut, copy or paste into until a text field has the focus.
  for (QAction* a : {EditCut1, EditCopy1, EditPaste1}) a->setEnabled(false);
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
  for (const TCommand& c : Commands()) {
    const QAction* action = this->*c.Action;
    if (!action->shortcuts().isEmpty())
      rows.append(TShortcutRow{PlainCaption(action->text()), KeysText(action->shortcuts())});
  }
  for (const TMDIChild::TCommandKeys& c : TMDIChild::CommandKeys())
    rows.append(TShortcutRow{PlainCaption(c.Caption), KeysText(c.Keys)});
  for (const TToolRow& tool : ToolTable())
    rows.append(TShortcutRow{tool.Name, QString(QChar(tool.Key))});
  rows.append(TShortcutRow{"The tool used before", "Z"});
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
  FFileMenu = new QMenu("&File", this);
  FFileMenu->addAction(FileNew);
  FFileMenu->addAction(FileOpen);
  FFileMenu->addAction(FileClose);
  FFileMenu->addSeparator();
  FFileMenu->addAction(FileSave);
  FFileMenu->addAction(FileSaveAs);
  FFileMenu->addSeparator();
  FFileMenu->addAction(FileImport);
  FFileMenu->addAction(FileImportBMP);
  FFileMenu->addSeparator();
  FFileMenu->addAction(FileExport);
  FFileMenu->addAction(FileExportSimpleViewer);
  FFileMenu->addAction(FileExportBMP);
  FFileMenu->addSeparator();
  FFileMenu->addAction(FileExit);

  EditMenu = new QMenu("&Edit", this);
  EditMenu->menuAction()->setStatusTip("Edit commands");
  EditMenu->addAction(actionPasteNew);

  ToolsMenu = new QMenu("&Tools", this);
  ToolsMenu->addAction(actionToolWindow);
  ToolsMenu->addAction(actionColorWindow);
  ToolsMenu->addAction(actionEffectsWindow);
  ToolsMenu->addAction(actionPreviewWindow);
  ToolsMenu->addSeparator();
  ToolsMenu->addAction(actionOptions);

  WindowMenu = new QMenu("&Window", this);
  WindowMenu->menuAction()->setStatusTip("Window related commands");
  connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);
  RebuildWindowMenu();

  HelpMenu = new QMenu("&Help", this);
  HelpMenu->menuAction()->setStatusTip("Help topics");
  HelpMenu->addAction(HelpAbout);
  HelpMenu->addAction(actionTipOfTheDay);
  HelpMenu->addAction(actionKeyboardShortcuts);
}

void TMainForm::CreateToolbar() {
  FStandardToolbar = addToolBar("Standard");
  FStandardToolbar->setObjectName("StandardToolbar");
  FStandardToolbar->setIconSize(QSize(16, 16));
  FStandardToolbar->setMovable(false);
  FStandardToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FStandardToolbar->addAction(FileNew);
  FStandardToolbar->addAction(FileOpen);
  FStandardToolbar->addAction(FileSave);
  FStandardToolbar->addSeparator();
  FStandardToolbar->addAction(EditCut1);
  FStandardToolbar->addAction(EditCopy1);
  FStandardToolbar->addAction(EditPaste1);
  FStandardToolbar->addSeparator();
  FStandardToolbar->addAction(WindowCascade);
  FStandardToolbar->addAction(WindowTileHorizontal);
  FStandardToolbar->addAction(WindowTileVertical);
  FStandardToolbar->addSeparator();
  FStandardToolbar->addAction(actionToolWindow);
  FStandardToolbar->addAction(actionColorWindow);
  FStandardToolbar->addAction(actionEffectsWindow);
}

void TMainForm::ToggleWindow(QWidget* window) {
  if (!window) return;
  window->setVisible(!window->isVisible());
}

void TMainForm::MainActionListUpdate() {
  for (const TCommand& c : Commands()) {
    QAction* action = this->*c.Action;
    if (c.EnabledWhen) action->setEnabled((this->*c.EnabledWhen)());
    if (c.CheckedWhen) action->setChecked((this->*c.CheckedWhen)());
  }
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
  if (TMDIChild* child = ActiveChild()) actions = child->actions();
  for (const TCommand& c : Commands()) actions.append(this->*c.Action);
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
