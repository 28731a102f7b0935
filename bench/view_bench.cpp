// The repaint path of the charset grid, on the largest view: 256 x 64 display pixels at zoom 16
// (4096 x 1024 control pixels) with pixel and character lines.
//
// - FullRender: our full render of the view, against Memset of the same 24-bit buffer (the
//   floor: no render can write the buffer faster). Target: within 3 times the memset.
// - PenStep: what one mouse step of the pen costs the paint: one changed pixel,
//   ComputeDisplayColors over all 16384 display pixels, and the partial render of the dirty
//   rectangle. Target: at least 10 times cheaper than our full render.
// - DisplayColors/0..2: ComputeDisplayColors alone in hi-res, multicolor and under the C64 color
//   RAM rule; no target, a figure to keep when the cell rule changes.
// - QPainterBaseline: how a simple editor repaints: QPainter::fillRect of every displayed pixel
//   and of every grid line into an image of the same size, no dirty tracking. Target: the pen
//   step at least 100 times cheaper.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "common/RatioReporter.h"
#include "view/CharsetGrid.h"

namespace {

constexpr int kZoom = 16;
constexpr int kWidth = kDisplayWidth * kZoom;
constexpr int kHeight = kDisplayHeight * kZoom;

void SetUpGrid(TC64CharsetGrid& grid) {
  // As the document window sets it for zoom 16 with Grid on.
  grid.SetZoom(kZoom);
  grid.SetGridStyle(gsMajorMinor);
  grid.SetGridLineWidth(1);
  grid.SetMajorGridLineWidth(2);
  TCharsetDocument& doc = grid.Document();
  for (int i = 0; i < kPlaneSize; i += 3) doc.PixelPlane[i] = 1;
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i % 16);
  grid.ComputeDisplayColors();
}

TRenderTarget Target(QImage& image) {
  return {image.bits(), image.width(), image.height(), image.bytesPerLine()};
}

void BM_Memset(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_BGR888);
  int value = 0;
  for (auto _ : state) {
    std::memset(image.bits(), value++ & 0xFF, size_t(image.sizeInBytes()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);

void BM_FullRender(benchmark::State& state) {
  TC64CharsetGrid grid;
  SetUpGrid(grid);
  QImage image(kWidth, kHeight, QImage::Format_BGR888);
  const TRenderTarget target = Target(image);
  for (auto _ : state) {
    grid.Renderer().Render(target);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMicrosecond);

void BM_PenStep(benchmark::State& state) {
  TC64CharsetGrid grid;
  SetUpGrid(grid);
  QImage image(kWidth, kHeight, QImage::Format_BGR888);
  const TRenderTarget target = Target(image);
  TC64PictureRenderer& renderer = grid.Renderer();
  renderer.Render(target);
  renderer.ClearRepaintState();
  TCharsetDocument& doc = grid.Document();
  int step = 0;
  for (auto _ : state) {
    // The pen moves along a row, one display pixel per step, and paints it.
    const int dx = step % kDisplayWidth, dy = (step / kDisplayWidth) % kDisplayHeight;
    ++step;
    doc.SetBit(dx, dy, doc.GetBit(dx, dy) ^ 1);
    grid.ComputeDisplayColors();
    if (renderer.Dirty()) renderer.RenderRect(target, renderer.PaintDirtyRect(kWidth, kHeight));
    renderer.ClearRepaintState();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PenStep)->Unit(benchmark::kMicrosecond);

void BM_DisplayColors(benchmark::State& state) {
  // ComputeDisplayColors alone after one changed pixel, for each kind of set: 0 hi-res,
  // 1 multicolor, 2 multicolor under the C64 color RAM rule (half the cells hi-res).
  TC64CharsetGrid grid;
  SetUpGrid(grid);
  grid.SetMulticolor(state.range(0) >= 1);
  grid.SetC64ColorRule(state.range(0) == 2);
  TCharsetDocument& doc = grid.Document();
  int step = 0;
  for (auto _ : state) {
    const int dx = step % kDisplayWidth, dy = (step / kDisplayWidth) % kDisplayHeight;
    ++step;
    doc.SetBit(dx, dy, doc.GetBit(dx, dy) ^ 1);
    grid.ComputeDisplayColors();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisplayColors)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_QPainterBaseline(benchmark::State& state) {
  TC64CharsetGrid grid;
  SetUpGrid(grid);
  QImage image(kWidth, kHeight, QImage::Format_BGR888);
  QColor palette[16];
  for (int i = 0; i < 16; ++i) {
    const TColor c = grid.Palette(i);
    palette[i] = QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
  }
  const QColor minor(0xC0, 0xC0, 0xC0), major(0x80, 0x80, 0x80);
  for (auto _ : state) {
    QPainter painter(&image);
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x)
        painter.fillRect(x * kZoom, y * kZoom, kZoom, kZoom, palette[grid.GetPixel(x, y)]);
    for (int x = 0; x < kDisplayWidth; ++x) {
      painter.fillRect(x * kZoom + kZoom - 1, 0, 1, kHeight, minor);
      if (x % 8 == 7) painter.fillRect(x * kZoom + kZoom - 2, 0, 2, kHeight, major);
    }
    for (int y = 0; y < kDisplayHeight; ++y) {
      painter.fillRect(0, y * kZoom + kZoom - 1, kWidth, 1, minor);
      if (y % 8 == 7) painter.fillRect(0, y * kZoom + kZoom - 2, kWidth, 2, major);
    }
    painter.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterBaseline)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.Times;
  if (!t.count("BM_Memset") || !t.count("BM_FullRender") || !t.count("BM_PenStep") ||
      !t.count("BM_QPainterBaseline"))
    return 0;  // a filter left some out: no ratios
  const double fullVsMemset = t["BM_FullRender"] / t["BM_Memset"];
  const double fullVsPen = t["BM_FullRender"] / t["BM_PenStep"];
  const double baselineVsPen = t["BM_QPainterBaseline"] / t["BM_PenStep"];
  std::printf("\nratio full render / memset:        %8.2f  (target <= 3)   %s\n", fullVsMemset,
              fullVsMemset <= 3 ? "met" : "MISSED");
  std::printf("ratio full render / pen step:      %8.1f  (target >= 10)  %s\n", fullVsPen,
              fullVsPen >= 10 ? "met" : "MISSED");
  std::printf("ratio QPainter baseline / pen step: %7.1f  (target >= 100) %s\n", baselineVsPen,
              baselineVsPen >= 100 ? "met" : "MISSED");
  return 0;
}
