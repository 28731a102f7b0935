// The main window's commands: declaration, menus, toolbar and the idle update of their states.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <span>

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ShellAction.h"
#include "shell/ToolbarIcons.h"
#include "shell/dialogs/AboutBox.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/ToolForm.h"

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
      {&M::FileNew, "&New", QKeySequence("Ctrl+N"), "New|Create a new file",
       icon(TToolbarIcon::New), &M::FileNewExecute},
      {&M::FileOpen, "&Open...", QKeySequence("Ctrl+O"), "Open|Open a file",
       icon(TToolbarIcon::Open), &M::FileOpenExecute},
      {&M::FileClose, "&Close", {}, "Close|Close current file", none, &M::FileCloseExecute,
       &M::HasActiveChild},
      {&M::FileSave, "&Save", QKeySequence("Ctrl+S"), "Save|Save current file",
       icon(TToolbarIcon::Save), &M::FileSaveExecute, &M::HasActiveChild},
      {&M::FileSaveAs, "Save &As...", {}, "Save As|Save current file with different name", none,
       &M::FileSaveAsExecute, &M::HasActiveChild},
      {&M::FileImport, "&Import...", {}, "", none, &M::FileImportExecute},
      {&M::FileImportBMP, "Import BMP", {}, "", none, &M::FileImportBMPExecute},
      {&M::FileExport, "&Export...", {}, "", none, &M::FileExportExecute, &M::HasActiveChild},
      {&M::FileExportSimpleViewer, "Export Simple Viewer...", {}, "", none,
       &M::FileExportSimpleViewerExecute, &M::HasActiveChild},
      {&M::FileExportBMP, "Export as &BMP...", {}, "", none, &M::FileExportBMPExecute,
       &M::HasActiveChild},
      {&M::FileExit, "E&xit", {}, "Exit|Exit application", none, &M::FileExitExecute},
      // The toolbar's Cut, Copy and Paste act on whatever text field has the keyboard focus.
      {&M::EditCut1, "Cu&t", QKeySequence::Cut,
       "Cut|Cuts the selection and puts it on the Clipboard", icon(TToolbarIcon::Cut),
       &M::CutFocusedText, &M::CanCutFocusedText},
      {&M::EditCopy1, "&Copy", QKeySequence::Copy,
       "Copy|Copies the selection and puts it on the Clipboard", icon(TToolbarIcon::Copy),
       &M::CopyFocusedText, &M::CanCopyFocusedText},
      {&M::EditPaste1, "&Paste", QKeySequence::Paste, "Paste|Inserts Clipboard contents",
       icon(TToolbarIcon::Paste), &M::PasteFocusedText, &M::CanPasteFocusedText},
      {&M::actionPasteNew, "Paste &New", QKeySequence("Ctrl+Alt+V"), "", none, &M::PasteNew,
       &M::ClipboardHasCharset},
      // The check marks follow the windows' visibility; a click only toggles the window.
      {&M::actionToolWindow, "&Tool Window", {}, "Tool Window", icon(TToolbarIcon::ToolWindow),
       &M::ToggleToolWindow, nullptr, &M::ToolWindowShown},
      {&M::actionColorWindow, "&Color Window", {}, "Color Window",
       icon(TToolbarIcon::ColorWindow), &M::ToggleColorWindow, nullptr, &M::ColorWindowShown},
      {&M::actionEffectsWindow, "&Effects Window", {}, "Effects Window",
       icon(TToolbarIcon::EffectsWindow), &M::ToggleEffectsWindow, nullptr,
       &M::EffectsWindowShown},
      {&M::actionOptions, "&Options", {}, "", none, &M::ShowOptions},
      {&M::WindowCascade, "&Cascade", {}, "Cascade", icon(TToolbarIcon::Cascade),
       &M::WindowCascadeExecute, &M::HasChildren},
      {&M::WindowTileHorizontal, "Tile &Horizontally", {}, "Tile Horizontally",
       icon(TToolbarIcon::TileHorizontal), &M::WindowTileHorizontalExecute, &M::HasChildren},
      {&M::WindowTileVertical, "Tile &Vertically", {}, "Tile Vertically",
       icon(TToolbarIcon::TileVertical), &M::WindowTileVerticalExecute, &M::HasChildren},
      {&M::WindowMinimizeAll, "&Minimize All", {}, "Minimize All", none,
       &M::WindowMinimizeAllExecute, &M::HasChildren},
      {&M::WindowArrangeAll, "&Arrange All", {}, "Arrange All", none, &M::WindowArrangeAllExecute,
       &M::HasChildren},
      {&M::HelpAbout, "&About...", {},
       "About|Displays program information, version number, and copyright", none,
       &M::HelpAboutExecute},
      {&M::actionTipOfTheDay, "&Tip of the Day", {}, "", none, &M::ShowTipOfTheDay},
  };
  return commands;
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

bool TMainForm::HasChildren() const {
  return !Children().isEmpty();
}

void TMainForm::WindowCascadeExecute() {
  MdiArea->cascadeSubWindows();
}

void TMainForm::WindowTileHorizontalExecute() {
  // One above the other, each the full width of the area.
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
  const QRect area = MdiArea->viewport()->rect();
  int visible = 0;
  for (QMdiSubWindow* w : windows) visible += w->isMinimized() ? 0 : 1;
  if (visible == 0) return;
  const int height = area.height() / visible;
  int y = 0;
  for (QMdiSubWindow* w : windows) {
    if (w->isMinimized()) continue;
    w->showNormal();
    w->setGeometry(0, y, area.width(), height);
    y += height;
  }
}

void TMainForm::WindowTileVerticalExecute() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
  const QRect area = MdiArea->viewport()->rect();
  int visible = 0;
  for (QMdiSubWindow* w : windows) visible += w->isMinimized() ? 0 : 1;
  if (visible == 0) return;
  const int width = area.width() / visible;
  int x = 0;
  for (QMdiSubWindow* w : windows) {
    if (w->isMinimized()) continue;
    w->showNormal();
    w->setGeometry(x, 0, width, area.height());
    x += width;
  }
}

void TMainForm::WindowMinimizeAllExecute() {
  for (QMdiSubWindow* w : MdiArea->subWindowList()) w->showMinimized();
}

void TMainForm::WindowArrangeAllExecute() {
  // Lines up the minimised windows along the bottom of the area.
  const QRect area = MdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* w : MdiArea->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    w->move(x, area.height() - size.height());
    x += size.width();
  }
}

void TMainForm::HelpAboutExecute() {
  // Built on first use: it holds nothing, and its picture and rich text cost start-up time.
  if (!AboutBox) AboutBox = new TAboutBox(this);
  Prompts().RunDialog(AboutBox);
}

void TMainForm::CreateMenus() {
  FileMenu = new QMenu("&File", this);
  FileMenu->addAction(FileNew);
  FileMenu->addAction(FileOpen);
  FileMenu->addAction(FileClose);
  FileMenu->addSeparator();
  FileMenu->addAction(FileSave);
  FileMenu->addAction(FileSaveAs);
  FileMenu->addSeparator();
  FileMenu->addAction(FileImport);
  FileMenu->addAction(FileImportBMP);
  FileMenu->addSeparator();
  FileMenu->addAction(FileExport);
  FileMenu->addAction(FileExportSimpleViewer);
  FileMenu->addAction(FileExportBMP);
  FileMenu->addSeparator();
  FileMenu->addAction(FileExit);

  EditMenu = new QMenu("&Edit", this);
  EditMenu->menuAction()->setStatusTip("Edit commands");
  EditMenu->addAction(actionPasteNew);

  ToolsMenu = new QMenu("&Tools", this);
  ToolsMenu->addAction(actionToolWindow);
  ToolsMenu->addAction(actionColorWindow);
  ToolsMenu->addAction(actionEffectsWindow);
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
}

void TMainForm::CreateToolbar() {
  StandardToolbar = addToolBar("Standard");
  StandardToolbar->setObjectName("StandardToolbar");
  StandardToolbar->setIconSize(QSize(16, 16));
  StandardToolbar->setMovable(false);
  StandardToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  StandardToolbar->addAction(FileNew);
  StandardToolbar->addAction(FileOpen);
  StandardToolbar->addAction(FileSave);
  StandardToolbar->addSeparator();
  StandardToolbar->addAction(EditCut1);
  StandardToolbar->addAction(EditCopy1);
  StandardToolbar->addAction(EditPaste1);
  StandardToolbar->addSeparator();
  StandardToolbar->addAction(WindowCascade);
  StandardToolbar->addAction(WindowTileHorizontal);
  StandardToolbar->addAction(WindowTileVertical);
  StandardToolbar->addSeparator();
  StandardToolbar->addAction(actionToolWindow);
  StandardToolbar->addAction(actionColorWindow);
  StandardToolbar->addAction(actionEffectsWindow);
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
