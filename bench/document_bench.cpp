// Pixel access through the view maps, packing and the undo snapshots: the costs every tool,
// effect and undo step pays.
#include <benchmark/benchmark.h>

#include "document/CharsetDocument.h"

namespace {

void BM_GetBitWholeDisplay(benchmark::State& state) {
  TCharsetDocument doc;
  // The argument comes from DenseRange(0, 3), which includes both ends, so the benchmark runs once
  // for each value 0, 1, 2 and 3.
  doc.SetViewMode(static_cast<TCharsetViewMode>(state.range(0)));
  for (int i = 0; i < kPlaneSize; i += 3) doc.PixelPlane[i] = 1;
  for (auto _ : state) {
    int sum = 0;
    for (int dx = 0; dx < kDisplayWidth; ++dx)
      for (int dy = 0; dy < kDisplayHeight; ++dy) sum += doc.GetBit(dx, dy);
    // Without a use of the sum the compiler could drop the reads being timed.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_GetBitWholeDisplay)->DenseRange(0, 3);

void BM_SetBitWholeDisplay(benchmark::State& state) {
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  uint8_t value = 0;
  for (auto _ : state) {
    // Flips between 1 and 0, so each pass writes the opposite of the pass before instead of
    // repeating it.
    value ^= 1;
    for (int dx = 0; dx < kDisplayWidth; ++dx)
      for (int dy = 0; dy < kDisplayHeight; ++dy) doc.SetBit(dx, dy, value);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPlaneSize);
}
BENCHMARK(BM_SetBitWholeDisplay);

void BM_PackCharset(benchmark::State& state) {
  TCharsetDocument doc;
  for (int i = 0; i < kPlaneSize; i += 5) doc.PixelPlane[i] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(doc.PackCharset());
}
BENCHMARK(BM_PackCharset);

void BM_UnpackCharset(benchmark::State& state) {
  TCharsetDocument doc;
  TCharsetBytes bytes;
  // The cast keeps the low eight bits: i = 7 gives 259, stored as 3. As 37 is odd, 256 neighboring
  // bytes all differ.
  for (int i = 0; i < kCharsetSize; ++i) bytes[i] = uint8_t(i * 37);
  for (auto _ : state) {
    doc.UnpackCharset(bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UnpackCharset);

void BM_SnapshotStoreRestore(benchmark::State& state) {
  TCharsetDocument doc;
  for (int i = 0; i < kPlaneSize; i += 5) doc.PixelPlane[i] = 1;
  int slot = 1;
  for (auto _ : state) {
    doc.StoreSnapshot(slot);
    doc.RestoreSnapshot(slot);
    // Steps through 1 to kSnapshotSlots and wraps to 1, never 0: at the last slot the remainder is
    // 0, plus 1.
    slot = slot % kSnapshotSlots + 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SnapshotStoreRestore);

}  // namespace

BENCHMARK_MAIN();
