#include "shell/MainForm.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <exception>

#include "clipboard/qt/GlyphorixClipboard.h"
#include "document/Version.h"
#include "shell/ChildWin.h"
#include "shell/palettes/PreviewForm.h"
#include "view/PictureGrid.h"

namespace {
constexpr std::array<int, 8> kPanelWidths = {256, 50, 100, 100, 130, 100, 50, 130};

// Notes whether anything that may change a command's state has happened since the command
// tables were last walked. The pointer moving over a charset grid, and the repaints that follow,
// change none: a drag's undo step comes with its press, its end with the release. A drag sends
// one move after another, and walking both tables after each would cost as much as showing what
// it painted.
class TCommandStateWatch : public QObject {
 public:
  explicit TCommandStateWatch(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
      connect(clipboard, &QClipboard::changed, this, [this] { Stale = true; });
  }
  // True (once) when the tables need a walk.
  bool TakeStale() {
    const bool stale = Stale;
    Stale = false;
    return stale;
  }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (!Stale && !Harmless(target, event)) Stale = true;
    return false;
  }

 private:
  static bool Harmless(QObject* target, const QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseMove:
        // The window system's move reaches the window first, then the widget under the pointer.
        return target->isWindowType() || qobject_cast<TC64PictureGrid*>(target) != nullptr;
      case QEvent::HoverMove:      // to the widgets the pointer moves over that ask for hover
      case QEvent::ActionChanged:  // what a walk set, reported to the action and its buttons
      case QEvent::Paint:
      case QEvent::UpdateRequest:
      case QEvent::UpdateLater:
        return true;
      default:
        return false;
    }
  }

  bool Stale = true;
};

}  // namespace

TMainForm::TMainForm(TUserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent), FPrompts(prompts ? prompts : &FDefaultPrompts) {
  setWindowTitle(
      QString("Glyphorix %1 - C64 Character Set Editor - Fennoway").arg(kGlyphorixVersion));
  setGeometry(419, 281, 787, 608);
  setAcceptDrops(true);

  FMdiArea = new QMdiArea(this);
  FMdiArea->setBackground(palette().brush(QPalette::Dark));
  FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(FMdiArea);
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);
  // Sees the program's modal dialogs and menus close (ReturnKeyboardToDocument).
  qApp->installEventFilter(this);

  CreateActions();
  CreateMenus();
  CreateToolbar();
  CreateStatusBar();
  RebuildMenuBar();

  // Command states are recomputed whenever the event loop runs dry, as the states of a
  // classic action list are: nothing pushes them. Only pointer motion over a grid since the
  // last walk needs none.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    auto* watch = new TCommandStateWatch(this);
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this, watch] {
      if (!watch->TakeStale()) return;
      UpdateCommands();
      watch->TakeStale();  // what the walk itself sent (the actions' change events)
    });
  }
}

TMainForm::~TMainForm() {
  // Document windows go first: they still reach the defaults and the clipboard while closing.
  disconnect(FMdiArea, nullptr, this, nullptr);
  for (QMdiSubWindow* sub : FMdiArea->subWindowList()) delete sub;
}

void TMainForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  for (size_t i = 0; i < StatusPanels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setContentsMargins(2, 0, 2, 0);
    // Fixed in both directions: a label whose size may change asks the whole status bar to lay
    // itself out again at every new text, and the pointer panel's changes with every move.
    panel->setText("Xy");
    panel->setFixedSize(kPanelWidths[i], panel->sizeHint().height());
    panel->clear();
    StatusPanels[i] = panel;
    bar->addWidget(panel, i == 0 ? 0 : 0);
  }
}

QString TMainForm::StatusText(int panel) const {
  if (panel == 0) return FStatusHint;
  return panel >= 0 && panel < int(StatusPanels.size()) ? StatusPanels[panel]->text() : QString();
}

bool TMainForm::event(QEvent* event) {
  // Long hints go to panel 0 instead of replacing the whole bar, so the document's panels stay.
  if (event->type() == QEvent::StatusTip) {
    // Cut with "..." to the panel's fixed width: a label draws over its own frame, and a long
    // hint would run through the divider into the next panel.
    QLabel* panel = StatusPanels[0];
    FStatusHint = static_cast<QStatusTipEvent*>(event)->tip();
    panel->setText(panel->fontMetrics().elidedText(FStatusHint, Qt::ElideRight,
                                                   panel->contentsRect().width()));
    return true;
  }
  if (event->type() == QEvent::Paint &&
      (FFloatingWindowsAfterPaint || !FTipsShown || FFloatingWindowsShownFirst)) {
    const bool floating = FFloatingWindowsAfterPaint;
    const bool tip = !FTipsShown;
    const bool again = FFloatingWindowsShownFirst;
    FFloatingWindowsAfterPaint = false;
    FTipsShown = true;
    FFloatingWindowsShownFirst = false;
    const bool handled = QMainWindow::event(event);
    // Queued behind whatever the paint queued itself, so they run with the window on screen.
    // The tip of the day comes with the first paint rather than the first activation: without
    // a window manager nothing activates the window until the user clicks into it.
    if (floating) QTimer::singleShot(0, this, [this] { EnsureFloatingWindows(); });
    if (again) QTimer::singleShot(0, this, [this] { ShowFloatingWindowsAgain(); });
    if (tip) QTimer::singleShot(0, this, [this] { ShowStartupTip(); });
    return handled;
  }
  if (event->type() == QEvent::WindowActivate && !FTipsShown) {
    FTipsShown = true;
    ShowStartupTip();
  }
  return QMainWindow::event(event);
}

void TMainForm::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowCommandError(e);
  }
}

void TMainForm::ShowCommandError(const std::exception& error) {
  Prompts().ShowError(this, QString::fromLocal8Bit(error.what()));
}

void TMainForm::UpdateCommands() {
  MainActionListUpdate();
  if (TMDIChild* child = ActiveChild()) child->ActionListUpdate();
}

void TMainForm::SubWindowActivated(QMdiSubWindow* window) {
  // Qt reports null when the whole frame loses focus; the document is still the active one then.
  if (!window && FMdiArea->currentSubWindow()) return;
  if (window == FLastActive) return;
  if (FLastActive) {
    if (auto* old = qobject_cast<TMDIChild*>(FLastActive->widget())) old->Deactivated();
  }
  FLastActive = window;
  RebuildMenuBar();
  auto* child = window ? qobject_cast<TMDIChild*>(window->widget()) : nullptr;
  if (PreviewForm) PreviewForm->SetGrid(child ? child->CharsetGrid() : nullptr);
  if (window) {
    if (child) child->Activated();
  } else {
    ClearStatus();
  }
}

void TMainForm::RebuildMenuBar() {
  QMenuBar* bar = menuBar();
  bar->clear();
  bar->addMenu(FFileMenu);
  TMDIChild* child = ActiveChild();
  if (child) {
    for (QMenu* menu : child->MergedMenus()) bar->addMenu(menu);
  } else {
    bar->addMenu(EditMenu);
  }
  bar->addMenu(ToolsMenu);
  bar->addMenu(WindowMenu);
  bar->addMenu(HelpMenu);
  // The document's Cut, Copy and Paste take precedence over the toolbar's text commands while a
  // document is active; two actions with one shortcut would leave Qt choosing neither.
  Action("EditCut1")->setShortcut(child ? QKeySequence() : QKeySequence::Cut);
  Action("EditCopy1")->setShortcut(child ? QKeySequence() : QKeySequence::Copy);
  Action("EditPaste1")->setShortcut(child ? QKeySequence() : QKeySequence::Paste);
  // The document commands act on the active document, so they are off while there is none;
  // the next idle walk gives them the new document's states.
  for (QAction* a : FDocumentCommands.All()) a->setEnabled(child != nullptr);
}

void TMainForm::RebuildWindowMenu() {
  WindowMenu->clear();
  FCommands.FillMenu(WindowMenu, "&Window");
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
  if (windows.isEmpty()) return;
  WindowMenu->addSeparator();
  int number = 1;
  for (QMdiSubWindow* sub : windows) {
    const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    QAction* item =
        WindowMenu->addAction(number < 10 ? QString("&%1 %2").arg(number).arg(title) : title);
    ++number;
    item->setCheckable(true);
    item->setChecked(sub == FMdiArea->currentSubWindow());
    connect(item, &QAction::triggered, this, [this, sub] { FMdiArea->setActiveSubWindow(sub); });
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Each document window asks in turn; the first Cancel stops the shut-down and leaves the
  // windows asked before as their answers made them.
  for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
    if (!sub->close()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}
