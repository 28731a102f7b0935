// Rotation and scaling of the whole display: the heaviest effects, one source look-up through the
// view map per destination pixel plus the write-back with SetBit.
#include <benchmark/benchmark.h>

#include "editing/Effects.h"

namespace {

const TPixelArea kWholeDisplay{0, 0, kDisplayWidth - 1, kDisplayHeight - 1};

void FillPattern(TCharsetDocument& doc) {
  for (int i = 0; i < kPlaneSize; ++i) doc.PixelPlane[i] = (i * 7 + i / 5) % 3 == 0;
}

// range(0): multicolor off/on.
void BM_RotateWholeDisplay(benchmark::State& state) {
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  doc.Multicolor = state.range(0) != 0;
  FillPattern(doc);
  TEffects effects;
  for (auto _ : state) {
    effects.RotateArea(doc, kWholeDisplay, 45);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_RotateWholeDisplay)->Arg(0)->Arg(1);

void BM_ScaleWholeDisplay(benchmark::State& state) {
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  doc.Multicolor = state.range(0) != 0;
  FillPattern(doc);
  TEffects effects;
  bool grow = true;
  for (auto _ : state) {
    // Alternating keeps the content from vanishing into one pixel or the background.
    effects.ScaleArea(doc, kWholeDisplay, false, true, true, grow ? 1.5 : 1.0 / 1.5);
    grow = !grow;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_ScaleWholeDisplay)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
