// Measurement only, run by bench/stroke_count/trace-stroke in a build made with
// -finstrument-functions: every entry of a project function between a pen press sent to the
// document window's grid and the end of the event loop turn that paints it, then the same for
// one drag move. Each entry is one line of the trace files (an address in this program); the
// script names them.
#include <dlfcn.h>
#include <link.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdio>
#include <vector>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {
bool tracing = false;
// Each entry: the function's address and the address it was called from.
std::vector<std::pair<void*, void*>>* entries = nullptr;

__attribute__((no_instrument_function)) void WriteTrace(const char* name) {
  // Offsets from the program's load address, so that addr2line can name them.
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&WriteTrace), &info);
  link_map* map = nullptr;
  dladdr1(reinterpret_cast<void*>(&WriteTrace), &info, reinterpret_cast<void**>(&map),
          RTLD_DL_LINKMAP);
  const auto base = reinterpret_cast<unsigned long>(map ? map->l_addr : 0);
  FILE* f = std::fopen(name, "w");
  for (auto [fn, site] : *entries)
    std::fprintf(f, "%lx %lx\n", reinterpret_cast<unsigned long>(fn) - base,
                 reinterpret_cast<unsigned long>(site) - base);
  std::fclose(f);
  entries->clear();
}
}  // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void* site) {
  if (tracing) entries->emplace_back(fn, site);
}
extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}

namespace {
class StrokeTrace : public ShellTest {};

TEST_F(StrokeTrace, PressThenMove) {
  entries = new std::vector<std::pair<void*, void*>>();
  entries->reserve(1 << 20);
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
  QElapsedTimer settling;
  settling.start();
  while (settling.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  tracing = true;
  send(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  tracing = false;
  WriteTrace("press.trace");
  tracing = true;
  send(QEvent::MouseMove, at(12, 10), Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  tracing = false;
  WriteTrace("move.trace");
  send(QEvent::MouseButtonRelease, at(12, 10), Qt::LeftButton, Qt::NoButton);
}
}  // namespace
