// Measurement only, run by bench/stroke_count/count-stroke under callgrind: one pen press and
// one drag move sent to a document window's grid as real mouse events, each with the event loop
// turn that paints it, collected between toggles.
#include <valgrind/callgrind.h>

#include <QElapsedTimer>
#include <QMouseEvent>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {
class StrokeCount : public ShellTest {};

TEST_F(StrokeCount, PressThenMove) {
  TMDIChild* child = New();
  TC64CharsetGrid* grid = child->CharsetGrid();
  child->SetZoom(4);
  Main->EnsureToolForm().SelectTool(kToolPen);
  QApplication::processEvents();
  auto at = [grid](int x, int y) {
    return grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center();
  };
  auto send = [grid](QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), QPointF(grid->mapToGlobal(pos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  };
  // A first stroke elsewhere, so that first-use costs do not count.
  send(QEvent::MouseButtonPress, at(100, 40), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(101, 40), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(101, 40), Qt::LeftButton, Qt::NoButton);
  // Settled: what the windows do once after a start or an activation (the Preview taking up the
  // grid, the command states) must not fall into the counted press, however slow the build.
  QElapsedTimer settling;
  settling.start();
  while (settling.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT("press");
  CALLGRIND_TOGGLE_COLLECT;
  send(QEvent::MouseMove, at(12, 10), Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT("move");
  send(QEvent::MouseButtonRelease, at(12, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(child->Document().GetBit(11, 10), 1);
}
}  // namespace
