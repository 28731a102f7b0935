// The screen window's repaint when a character changes: a 256 x 256 map in which character 7
// stands in 1000 cells scattered over the map (the rest are spaces), shown in a 1280 x 800
// viewport at zoom 4 (40 x 25 cells visible), in multicolor under the C64 color RAM rule.
//
// - CharacterChange: one pixel of character 7 changes; the document's change notice reaches the
//   grid, which works out the visible cells that show the character, and those cells are
//   painted (QWidget::render of the region the notice asked for, through the grid's own
//   paintEvent). Everything a pen step in the charset window costs the screen window.
// - ChangeNotice: the document's share of that alone (the pixel and the notice, no grid): a
//   figure, reported against the character change.
// - VisibleCellsRepaint: painting those same cells alone, with nothing changed and no notice:
//   the floor. Target: the character change within 1.5 times it (the notice's own work is the
//   rest).
// - FullRepaint: painting the whole viewport, as a grid without dirty tracking would for every
//   change. Reported against the character change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "common/RatioReporter.h"
#include "view/ScreenGrid.h"

namespace {

constexpr int kSide = 256;
constexpr int kUses = 1000;
constexpr int kCharacter = 7;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 800;

struct TScene {
  std::shared_ptr<TCharsetDocument> Document = std::make_shared<TCharsetDocument>();
  TC64ScreenGrid Grid;
  QImage Target{kViewWidth, kViewHeight, QImage::Format_RGB32};
  QRegion Cells;  // the visible cells that show the character

  TScene() {
    TCharsetDocument& doc = *Document;
    doc.Multicolor = true;
    doc.C64ColorRule = true;
    for (int i = 0; i < kPlaneSize; i += 3) doc.PixelPlane[i] = 1;
    doc.Screen = std::make_unique<TCharScreen>(kSide, kSide);
    std::mt19937 rng(29);
    for (int placed = 0; placed < kUses;) {
      TScreenCell& cell = doc.Screen->At(int(rng() % kSide), int(rng() % kSide));
      if (cell.Code == kCharacter) continue;
      cell = {uint8_t(kCharacter), uint8_t(8 + placed % 8)};
      ++placed;
    }
    doc.NotifyChanged();
    Grid.SetDocument(Document);
    Grid.SetZoom(4);
    // The scroll area lays its viewport out once shown; sized until the viewport is the view.
    Grid.show();
    for (int i = 0; i < 3; ++i)
      Grid.resize(Grid.size() + QSize(kViewWidth, kViewHeight) - Grid.viewport()->size());
    for (int row = 0; row < kViewHeight / Grid.CellPixels(); ++row)
      for (int col = 0; col < kViewWidth / Grid.CellPixels(); ++col)
        if (doc.Screen->At(col, row).Code == kCharacter) Cells += Grid.CellRect(col, row);
  }

  void Paint(const QRegion& region) {
    Grid.viewport()->render(&Target, region.boundingRect().topLeft(), region,
                            QWidget::RenderFlags());
    benchmark::DoNotOptimize(Target.constBits());
  }
};

void BM_CharacterChange(benchmark::State& state) {
  TScene scene;
  TCharsetDocument& doc = *scene.Document;
  const int dx = kCharacter * 8 + 2, dy = 3;
  for (auto _ : state) {
    doc.SetBit(dx, dy, doc.GetBit(dx, dy) ^ 1);
    doc.NotifyChanged();
    scene.Paint(scene.Grid.LastRepaint());
  }
  if (scene.Grid.viewport()->size() != QSize(kViewWidth, kViewHeight) ||
      (scene.Grid.LastRepaint() & scene.Grid.viewport()->rect()) != scene.Cells)
    state.SkipWithError("the change repainted other cells than those showing the character");
  state.counters["cells"] = double(scene.Cells.rectCount());
}
BENCHMARK(BM_CharacterChange)->Unit(benchmark::kMicrosecond);

// The document's own share of the change: the pixel and the notice, which compares the document
// (the whole map too) with how its listeners last saw it, with no grid listening.
void BM_ChangeNotice(benchmark::State& state) {
  TScene scene;
  scene.Grid.SetDocument(nullptr);
  TCharsetDocument& doc = *scene.Document;
  const int dx = kCharacter * 8 + 2, dy = 3;
  for (auto _ : state) {
    doc.SetBit(dx, dy, doc.GetBit(dx, dy) ^ 1);
    benchmark::DoNotOptimize(doc.NotifyChanged());
  }
}
BENCHMARK(BM_ChangeNotice)->Unit(benchmark::kMicrosecond);

void BM_VisibleCellsRepaint(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) scene.Paint(scene.Cells);
}
BENCHMARK(BM_VisibleCellsRepaint)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  TScene scene;
  const QRegion all(0, 0, kViewWidth, kViewHeight);
  for (auto _ : state) scene.Paint(all);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.Times;
  if (!t.count("BM_CharacterChange") || !t.count("BM_VisibleCellsRepaint") ||
      !t.count("BM_FullRepaint"))
    return 0;  // a filter left some out: no ratios
  const double changeVsCells = t["BM_CharacterChange"] / t["BM_VisibleCellsRepaint"];
  const double fullVsChange = t["BM_FullRepaint"] / t["BM_CharacterChange"];
  std::printf("\nratio character change / its visible cells: %6.2f  (target <= 1.5) %s\n",
              changeVsCells, changeVsCells <= 1.5 ? "met" : "MISSED");
  std::printf("ratio full repaint / character change:      %6.1f  (reported)\n", fullVsChange);
  return 0;
}
