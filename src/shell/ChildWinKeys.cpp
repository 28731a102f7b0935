// Keyboard and mouse wheel of the document window, the buttons held at a grid press, and the
// focus text of the status bar.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

namespace {

// Arrow key -> step, or {0, 0} for any other key.
QPoint ArrowStep(int key) {
  switch (key) {
    case Qt::Key_Left:
      return {-1, 0};
    case Qt::Key_Up:
      return {0, -1};
    case Qt::Key_Right:
      return {1, 0};
    case Qt::Key_Down:
      return {0, 1};
    default:
      return {0, 0};
  }
}

}  // namespace

bool TMDIChild::HandleKeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool shift = mods & Qt::ShiftModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  const QPoint step = ArrowStep(event->key());
  if (shift || ctrl) {
    if (step.isNull()) return false;
    CharsetGrid()->ExtendSelection(step.x(), step.y(), ctrl);
    return true;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      CancelPendingOperation();
      return true;
    case Qt::Key_Home:
      CharsetGrid()->SetCharFocus(0, 0);
      return true;
    case Qt::Key_End:
      CharsetGrid()->SetCharFocus(kCellColumns - 1, kCellRows - 1);
      return true;
    default:
      break;
  }
  if (step.isNull()) return false;
  CharsetGrid()->MoveFocus(step.x(), step.y(), MainForm->GlobalOptions().Wrap);
  return true;
}

void TMDIChild::keyPressEvent(QKeyEvent* event) {
  if (PanKey(event)) {
    event->accept();
    return;
  }
  bool handled = false;
  RunCommand([&] { handled = HandleKeyDown(event); });
  // Characters go on to the single-key shortcuts of the main window.
  if (!handled && !event->text().isEmpty()) {
    for (QChar c : event->text()) MainForm->DispatchKey(c);
  }
  event->accept();
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
  if (watched != CharsetGrid()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The grid's press signals carry only the button that went down; the tools also need the
      // buttons held with it (the left button wins when both are down). Noted from the event
      // before the grid turns it into its signal.
      PressButtons = static_cast<QMouseEvent*>(event)->buttons();
      break;
    case QEvent::KeyPress:
      // The grid has the focus; its keys are this window's keys.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::KeyRelease:
      if (PanKey(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::FocusOut:
      if (SpaceHeld) {
        // The release of Space goes elsewhere now.
        SpaceHeld = false;
        ShowPanCursor();
      }
      break;
    case QEvent::Leave:
      TrackPointer(std::nullopt);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TMDIChild::HandleWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at) {
  if (!(modifiers & Qt::ShiftModifier)) {
    WheelScroll = 0;
    if (delta != 0) ZoomStepAt(delta > 0 ? 1 : -1, at);
    return;
  }
  // One notch is 120; turning the wheel away from the user (a positive delta) scrolls back.
  constexpr int kNotch = 120;
  WheelScroll += delta;
  const int cells = -(WheelScroll / kNotch);
  WheelScroll %= kNotch;
  if (cells == 0) return;
  if (modifiers & Qt::ControlModifier) {
    CharsetGrid()->ScrollBy(cells, 0);
  } else {
    CharsetGrid()->ScrollBy(0, cells);
  }
}

QString TMDIChild::FocusText() const {
  const int n = CharsetGrid()->FocusedIndex();
  if (n < 0) return {};
  // The letters as the C64's screen codes show them: @, a..z, then the codes themselves.
  QChar c;
  if (n == 0) {
    c = '@';
  } else if (n <= 27) {
    c = QChar(n + 96);
  } else if (n <= 127) {
    c = QChar(n);
  } else {
    c = ' ';
  }
  return QString::number(n) + " [" + c + "]";
}
