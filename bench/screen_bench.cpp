// The screen window's repaint when a character changes, on a 256 x 256 map at zoom 4 in a
// 1280 x 800 view (40 x 25 cells visible), with the changed character used by 1000 cells of the
// map (about 15 of them visible):
//
// - ChangedCells: one pixel of the character flipped, the change notice (which finds the visible
//   cells showing it) and the paint of exactly that region.
// - FullRepaint: the paint of the whole view, what an editor without change tracking does.
//   Target: the changed cells at least 10 times cheaper.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "document/ScreenEdit.h"
#include "view/ScreenGrid.h"

namespace {

struct TScreenBench {
  TScreenBench() : Doc(std::make_shared<TCharsetDocument>()) {
    for (int i = 0; i < kPlaneSize; i += 3) Doc->PixelPlane[i] = 1;
    NewScreen(*Doc, 256, 256);
    uint32_t seed = 12345;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        seed = seed * 1103515245u + 12345u;
        Doc->Screen->At(x, y) = {uint8_t(8 + (seed >> 16) % 200), uint8_t(x % 16)};
      }
    // 1000 cells of character 7: every 65th cell, so they spread over the whole map.
    for (int i = 0; i < 1000; ++i) Doc->Screen->At((i * 65) % 256, (i * 65) / 256) = {7, 1};
    Grid.resize(1280, 800);
    Grid.SetDocument(Doc);
    Grid.SetZoom(4);
    Doc->NotifyChanged();
    Image = QImage(1280, 800, QImage::Format_RGB32);
  }
  std::shared_ptr<TCharsetDocument> Doc;
  TC64ScreenGrid Grid;
  QImage Image;
};

void BM_ChangedCells(benchmark::State& state) {
  TScreenBench b;
  int cells = 0;
  for (auto _ : state) {
    b.Doc->SetBit(8 * 7 + 3, 2, !b.Doc->GetBit(8 * 7 + 3, 2));
    b.Doc->NotifyChanged();
    b.Grid.viewport()->render(&b.Image, QPoint(), b.Grid.LastRepaint());
    cells = int(b.Grid.LastRepaint().rectCount());
  }
  state.counters["cells_repainted"] = cells;
}
BENCHMARK(BM_ChangedCells)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  TScreenBench b;
  for (auto _ : state) {
    b.Doc->SetBit(8 * 7 + 3, 2, !b.Doc->GetBit(8 * 7 + 3, 2));
    b.Grid.viewport()->render(&b.Image);
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
