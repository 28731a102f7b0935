// The whole-document editing operations against a plain pass over the pixel plane, the floor
// any of them pays: the ratio says what the view maps, the span bookkeeping and the painting
// primitives cost on top of touching every byte.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/FloodFill.h"
#include "editing/Painting.h"
#include "editing/Remap.h"

namespace {

void BM_PlanePass(benchmark::State& state) {
  auto doc = std::make_unique<TCharsetDocument>();
  uint8_t value = 0;
  for (auto _ : state) {
    value ^= 1;
    for (uint8_t& b : doc->PixelPlane) b = b ^ value;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_PlanePass);

// Fills the whole display, alternately with slot 1 and slot 0, so every run paints all pixels.
void BM_FloodFillWholeDocument(benchmark::State& state) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->Multicolor = state.range(0) != 0;
  doc->SetViewMode(static_cast<TCharsetViewMode>(state.range(1)));
  auto work = std::make_unique<TFloodFill>();
  uint8_t slot = 0;
  for (auto _ : state) {
    slot = slot ? 0 : 3;
    work->FloodFill(*doc, 100, 30, {.Color = slot});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_FloodFillWholeDocument)->Args({0, 0})->Args({0, 3})->Args({1, 0});

// The worst shape for the span stack: 128 walled columns joined by one row, 8000 one-pixel spans.
void BM_FloodFillComb(benchmark::State& state) {
  auto doc = std::make_unique<TCharsetDocument>();
  auto work = std::make_unique<TFloodFill>();
  for (int x = 1; x < kDisplayWidth; x += 2)
    for (int y = 1; y < kDisplayHeight; ++y) doc->SetBit(x, y, 1);
  uint8_t slot = 0;
  for (auto _ : state) {
    slot ^= 1;
    work->FloodFill(*doc, 0, 0, {.Color = slot});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize / 2);
}
BENCHMARK(BM_FloodFillComb);

void BM_RemapTo(benchmark::State& state) {
  auto doc = std::make_unique<TCharsetDocument>();
  for (int i = 0; i < kPlaneSize; i += 3) doc->PixelPlane[i] = 1;
  const auto target = static_cast<TCharsetViewMode>(state.range(0));
  for (auto _ : state) {
    RemapTo(*doc, target);
    doc->SetViewMode(target);
    RemapTo(*doc, csvm1x1);
    doc->SetViewMode(csvm1x1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPlaneSize);
}
BENCHMARK(BM_RemapTo)->Arg(csvm1x2)->Arg(csvm2x2);

}  // namespace

BENCHMARK_MAIN();
