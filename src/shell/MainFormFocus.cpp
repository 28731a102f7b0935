// Where the keyboard goes inside the frame: back to the active document's grid when one of the
// program's modal dialogs or menus closes, the single-key shortcuts for keys the frame itself
// receives, and the commands' shortcuts for keys typed in a floating window.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

namespace {

// The widget is this frame or one of its descendants, across the windows in between (a message
// box over a dialog, a document's menu).
bool BelongsTo(const QWidget* widget, const QWidget* frame) {
  for (; widget; widget = widget->parentWidget()) {
    if (widget == frame) return true;
  }
  return false;
}

}  // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Qt gives the focus back to the widget that had it when a popup closes, but a menu closed
  // with Escape leaves the menu bar holding the keyboard, and without a window manager nothing
  // makes the frame active again after a modal dialog: its shortcuts would stay dead until a
  // click. The check runs once the closing has finished, when it is known what is still open.
  if (event->type() == QEvent::Hide && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (window != this && window->isWindow() && BelongsTo(window, this)) {
      const bool modal = window->isModal();
      if (modal || qobject_cast<QMenu*>(window)) {
        QTimer::singleShot(0, this, [this, modal] { ReturnKeyboardToDocument(modal); });
      }
    }
  }
  // A floating window is a window of its own, so the shortcuts of the frame and the document
  // windows never fire while it is active. A key its controls leave alone comes up to the window
  // itself (a spin box keeps Ctrl+Z, Ctrl+C and the like for its text) and runs the command.
  if (event->type() == QEvent::KeyPress && IsFloatingWindow(watched) &&
      DispatchShortcut(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ReturnKeyboardToDocument(bool activate) {
  // A dialog over a dialog, or a submenu's parent menu, still has the keyboard.
  if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    return;
  }
  if (activate && !QApplication::activeWindow()) activateWindow();
  QWidget* focus = focusWidget();
  if (TMDIChild* child = ActiveChild()) {
    if (focus != child->CharsetGrid()) child->CharsetGrid()->setFocus(Qt::OtherFocusReason);
  } else if (focus && focus == menuBar()) {
    // Without a document the frame itself takes the keys (keyPressEvent).
    focus->clearFocus();
  }
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  for (QChar c : event->text()) handled = DispatchKey(c) || handled;
  if (handled) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}
