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

void TMainForm::CreateActions() {
  auto guarded = [this](QAction* action, void (TMainForm::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  };
  FileNew = MakeAction(this, "&New", QKeySequence("Ctrl+N"), "New|Create a new file");
  FileNew->setIcon(ToolbarIcon(TToolbarIcon::New));
  guarded(FileNew, &TMainForm::FileNewExecute);
  FileOpen = MakeAction(this, "&Open...", QKeySequence("Ctrl+O"), "Open|Open a file");
  FileOpen->setIcon(ToolbarIcon(TToolbarIcon::Open));
  guarded(FileOpen, &TMainForm::FileOpenExecute);
  FileClose = MakeAction(this, "&Close", {}, "Close|Close current file");
  guarded(FileClose, &TMainForm::FileCloseExecute);
  FileSave = MakeAction(this, "&Save", QKeySequence("Ctrl+S"), "Save|Save current file");
  FileSave->setIcon(ToolbarIcon(TToolbarIcon::Save));
  guarded(FileSave, &TMainForm::FileSaveExecute);
  FileSaveAs = MakeAction(this, "Save &As...", {}, "Save As|Save current file with different name");
  guarded(FileSaveAs, &TMainForm::FileSaveAsExecute);
  // Their flows belong to the import and export dialogs.
  FileImport = MakeAction(this, "&Import...");
  FileImportBMP = MakeAction(this, "Import BMP");
  FileExport = MakeAction(this, "&Export...");
  FileExportSimpleViewer = MakeAction(this, "Export Simple Viewer...");
  FileExportBMP = MakeAction(this, "Export as &BMP...");
  FileExit = MakeAction(this, "E&xit", {}, "Exit|Exit application");
  connect(FileExit, &QAction::triggered, this, &QWidget::close);

  EditCut1 = MakeAction(this, "Cu&t", QKeySequence::Cut,
                        "Cut|Cuts the selection and puts it on the Clipboard");
  EditCut1->setIcon(ToolbarIcon(TToolbarIcon::Cut));
  connect(EditCut1, &QAction::triggered, this, [] {
    if (QLineEdit* edit = FocusedLineEdit()) edit->cut();
  });
  EditCopy1 = MakeAction(this, "&Copy", QKeySequence::Copy,
                         "Copy|Copies the selection and puts it on the Clipboard");
  EditCopy1->setIcon(ToolbarIcon(TToolbarIcon::Copy));
  connect(EditCopy1, &QAction::triggered, this, [] {
    if (QLineEdit* edit = FocusedLineEdit()) edit->copy();
  });
  EditPaste1 = MakeAction(this, "&Paste", QKeySequence::Paste, "Paste|Inserts Clipboard contents");
  EditPaste1->setIcon(ToolbarIcon(TToolbarIcon::Paste));
  connect(EditPaste1, &QAction::triggered, this, [] {
    if (QLineEdit* edit = FocusedLineEdit()) edit->paste();
  });
  for (QAction* a : {EditCut1, EditCopy1, EditPaste1}) a->setEnabled(false);
  actionPasteNew = MakeAction(this, "Paste &New", QKeySequence("Ctrl+Alt+V"));
  guarded(actionPasteNew, &TMainForm::PasteNew);

  actionToolWindow = MakeAction(this, "&Tool Window", {}, "Tool Window");
  actionToolWindow->setIcon(ToolbarIcon(TToolbarIcon::ToolWindow));
  actionColorWindow = MakeAction(this, "&Color Window", {}, "Color Window");
  actionColorWindow->setIcon(ToolbarIcon(TToolbarIcon::ColorWindow));
  actionEffectsWindow = MakeAction(this, "&Effects Window", {}, "Effects Window");
  actionEffectsWindow->setIcon(ToolbarIcon(TToolbarIcon::EffectsWindow));
  for (QAction* a : {actionToolWindow, actionColorWindow, actionEffectsWindow}) {
    a->setCheckable(true);
  }
  // The check mark follows visibility on idle; a click only toggles the window.
  connect(actionToolWindow, &QAction::triggered, this, [this] { ToggleWindow(&EnsureToolForm()); });
  connect(actionColorWindow, &QAction::triggered, this,
          [this] { ToggleWindow(&EnsureColorForm()); });
  connect(actionEffectsWindow, &QAction::triggered, this,
          [this] { ToggleWindow(&EnsureEffectsForm()); });
  actionOptions = MakeAction(this, "&Options");
  guarded(actionOptions, &TMainForm::ShowOptions);

  WindowCascade = MakeAction(this, "&Cascade", {}, "Cascade");
  WindowCascade->setIcon(ToolbarIcon(TToolbarIcon::Cascade));
  connect(WindowCascade, &QAction::triggered, MdiArea, &QMdiArea::cascadeSubWindows);
  WindowTileHorizontal = MakeAction(this, "Tile &Horizontally", {}, "Tile Horizontally");
  WindowTileHorizontal->setIcon(ToolbarIcon(TToolbarIcon::TileHorizontal));
  connect(WindowTileHorizontal, &QAction::triggered, this, [this] {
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
  });
  WindowTileVertical = MakeAction(this, "Tile &Vertically", {}, "Tile Vertically");
  WindowTileVertical->setIcon(ToolbarIcon(TToolbarIcon::TileVertical));
  connect(WindowTileVertical, &QAction::triggered, this, [this] {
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
  });
  WindowMinimizeAll = MakeAction(this, "&Minimize All", {}, "Minimize All");
  connect(WindowMinimizeAll, &QAction::triggered, this, [this] {
    for (QMdiSubWindow* w : MdiArea->subWindowList()) w->showMinimized();
  });
  WindowArrangeAll = MakeAction(this, "&Arrange All", {}, "Arrange All");
  connect(WindowArrangeAll, &QAction::triggered, this, [this] {
    // Lines up the minimised windows along the bottom of the area.
    const QRect area = MdiArea->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* w : MdiArea->subWindowList()) {
      if (!w->isMinimized()) continue;
      const QSize size = w->size();
      w->move(x, area.height() - size.height());
      x += size.width();
    }
  });

  HelpAbout = MakeAction(this, "&About...", {},
                         "About|Displays program information, version number, and copyright");
  connect(HelpAbout, &QAction::triggered, this, [this] {
    // Built on first use: it holds nothing, and its picture and rich text cost start-up time.
    if (!AboutBox) AboutBox = new TAboutBox(this);
    Prompts().RunDialog(AboutBox);
  });
  actionTipOfTheDay = MakeAction(this, "&Tip of the Day");
  connect(actionTipOfTheDay, &QAction::triggered, this, [this] { ShowTipOfTheDay(); });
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

bool TMainForm::TextEditActionsUpdate() {
  QLineEdit* edit = FocusedLineEdit();
  EditCut1->setEnabled(edit && edit->hasSelectedText() && !edit->isReadOnly());
  EditCopy1->setEnabled(edit && edit->hasSelectedText());
  // Asked only while a text field has the focus, which is rare in this window.
  const QMimeData* data = edit ? QApplication::clipboard()->mimeData() : nullptr;
  EditPaste1->setEnabled(edit && !edit->isReadOnly() && data && data->hasText());
  return edit != nullptr;
}

void TMainForm::MainActionListUpdate() {
  auto shown = [](const QWidget* w) { return w && w->isVisible(); };
  actionToolWindow->setChecked(shown(ToolForm));
  actionColorWindow->setChecked(shown(ColorForm));
  actionEffectsWindow->setChecked(shown(EffectsForm));
  actionPasteNew->setEnabled(ClipboardHasCharset());
  const bool active = HasActiveChild();
  for (QAction* a :
       {FileExport, FileExportBMP, FileExportSimpleViewer, FileSave, FileSaveAs, FileClose}) {
    a->setEnabled(active);
  }
  const bool any = !Children().isEmpty();
  for (QAction* a : {WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowMinimizeAll,
                     WindowArrangeAll}) {
    a->setEnabled(any);
  }
  TextEditActionsUpdate();
}
