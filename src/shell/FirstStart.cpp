#include "shell/FirstStart.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "view/CharsetGrid.h"
#include "view/ZoomSteps.h"

void StartFirstTime(TMainForm& main) {
  main.EnsureToolForm().show();
  main.EnsureColorForm().show();
  main.Action("FileNew")->trigger();
  TMDIChild* child = main.ActiveChild();
  auto* window = child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
  if (!window) return;
  // What the window needs around the grid: its frame and title (the grid fills the rest while
  // neither scroll bar shows, as at zoom 1). A window just made lays out its contents from the
  // events it has posted.
  child->SetZoom(1);
  const QSize room = main.MdiArea()->viewport()->size();
  window->resize(room);
  QApplication::sendPostedEvents();
  const QSize around = window->size() - child->CharsetGrid()->size();
  int zoom = 1;
  for (int step : kZoomSteps) {
    const QSize needed = QSize(kDisplayWidth * step, kDisplayHeight * step) + around;
    if (needed.width() <= room.width() && needed.height() <= room.height()) zoom = step;
  }
  child->SetZoom(zoom);
  window->move(0, 0);
  window->resize(QSize(kDisplayWidth * zoom, kDisplayHeight * zoom) + around);
}
