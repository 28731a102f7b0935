// Measurement only: one pen press and one drag move sent to a document window's grid as real
// mouse events, each with the event loop turn that paints it. Two scripts build it into
// shell_tests for a run:
// - count-stroke runs it under callgrind, which collects between the toggles;
// - trace-stroke builds it with -finstrument-functions, where every project function's entry
//   reaches __cyg_profile_func_enter below: while tracing, each entry is kept with the place it
//   was called from and written to press.trace and move.trace (offsets into this program, which
//   trace_report.py names).
// Either way the other half does nothing.
#include <dlfcn.h>
#include <link.h>
#include <valgrind/callgrind.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdio>
#include <utility>
#include <vector>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {
bool tracing = false;
std::vector<std::pair<void*, void*>>* entries = nullptr;  // function, call site

__attribute__((no_instrument_function)) void WriteTrace(const char* name) {
  Dl_info info{};
  link_map* map = nullptr;
  dladdr1(reinterpret_cast<void*>(&WriteTrace), &info, reinterpret_cast<void**>(&map),
          RTLD_DL_LINKMAP);
  const unsigned long base = map ? map->l_addr : 0;
  if (FILE* f = std::fopen(name, "w")) {
    for (auto [fn, site] : *entries)
      std::fprintf(f, "%lx %lx\n", reinterpret_cast<unsigned long>(fn) - base,
                   reinterpret_cast<unsigned long>(site) - base);
    std::fclose(f);
  }
  entries->clear();
}

// Starts collecting (callgrind) and tracing (the counting build).
void Begin() {
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  tracing = true;
}
void End(const char* part, const char* traceFile) {
  tracing = false;
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(part);
  WriteTrace(traceFile);
}
}  // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn,
                                                                                 void* site) {
  if (tracing) entries->emplace_back(fn, site);
}
extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}

namespace {
class StrokeCount : public ShellTest {};

TEST_F(StrokeCount, PressThenMove) {
  entries = new std::vector<std::pair<void*, void*>>();
  entries->reserve(1 << 16);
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
  Begin();
  send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  End("press", "press.trace");
  Begin();
  send(QEvent::MouseMove, at(12, 10), Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  End("move", "move.trace");
  send(QEvent::MouseButtonRelease, at(12, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(child->Document().GetBit(11, 10), 1);
}
}  // namespace
