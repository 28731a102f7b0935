// Mouse events of the charset grid. This is where the drawing tools take over: each handler asks
// the tool window for the current tool and routes the event to it. Until they do, a press and
// the moves with the left button held set the character focus, as the Arrow tool does.
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

void TMDIChild::CharsetGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  MouseDown = true;
  CharsetGrid->setFocus(Qt::MouseFocusReason);
  if (button == Qt::LeftButton && PendingOperation == 0) {
    CharsetGrid->FocusAtPoint(x, y);
    MainForm->UpdateStatus();
  }
}

void TMDIChild::CharsetGridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x,
                                     int y) {
  if (MouseDown && (buttons & Qt::LeftButton) && PendingOperation == 0) {
    CharsetGrid->FocusAtPoint(x, y);
  }
}

void TMDIChild::CharsetGridMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  MouseDown = false;
  ReleaseCursor();
}

void TMDIChild::CharsetGridDblClick(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TMDIChild::ReleaseCursor() {
  CursorConfined = false;
}
