// What a build script waits for per file: `glyphorix-cli convert` of a native file into raw data,
// in a fresh process each time, against copy-bytes, a plain C++ program that copies the same
// bytes, spawned the same way. The two are timed in alternating pairs, so a machine whose speed
// drifts weighs on both alike. Target: the CLI within 2.5 times the copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/Spawn.h"
#include "document/CharsetDocument.h"

namespace {

std::string gCli, gCopy, gInput, gOutput;

// Seconds from spawn to exit of a conversion (B) or a copy (A), or -1 when it failed.
TAlternatingPairs gRuns([](bool cli) {
  const TSpawnResult run =
      SpawnProgram(cli ? std::vector<std::string>{gCli, "convert", gInput, gOutput, "--to", "raw"}
                       : std::vector<std::string>{gCopy, gInput, gOutput},
                   false);
  return run.Ok ? run.Seconds : -1;
});

void Run(benchmark::State& state, bool cli) {
  for (auto _ : state) {
    const double seconds = gRuns.Next(cli);
    if (seconds < 0) {
      state.SkipWithError(cli ? "glyphorix-cli failed" : "copy-bytes failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_CopyBytesPerFile(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_CopyBytesPerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_CliConvertPerFile(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_CliConvertPerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  // The programs sit in the build: this one in bench/, the CLI in bin/, copy-bytes in bench/cli/.
  const std::string self = SelfPath();
  const std::string benchDir = self.substr(0, self.rfind('/'));
  gCli = benchDir + "/../bin/glyphorix-cli";
  gCopy = benchDir + "/cli/copy-bytes";
  char folder[] = "/tmp/glyphorix-cli-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  gInput = std::string(folder) + "/in.gcs";
  gOutput = std::string(folder) + "/out.bin";
  {
    TCharsetDocument doc;
    for (int i = 0; i < kPlaneSize; i += 7) doc.PixelPlane[size_t(i)] = 1;
    doc.SaveToFile(gInput);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(gInput.c_str());
  std::remove(gOutput.c_str());
  rmdir(folder);
  return 0;
}
