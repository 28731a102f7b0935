// What an open document costs in memory: the resident size of the real program (built by
// StartGlyphorix, as main() builds it) with 41 new documents open against the same with one, per
// extra document. Each count runs in a fresh process (a probe of this program on the offscreen
// platform) that opens its documents through File > New, lets every window paint, and prints its
// resident size; the two counts alternate, so both see the same machine. Target: at most 150 KB a
// document. The counter `kb_per_document` carries the figure; the time is that of the two probes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../common/Spawn.h"
#include "shell/MainForm.h"
#include "shell/StartUp.h"

namespace {

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int RunProbe(int documents, int argc, char** argv) {
  QApplication app(argc, argv);
  QTimer::singleShot(60000, [] { std::_Exit(3); });  // a probe that never finishes must not hang
  PrepareGlyphorixApplication();
  auto* form = new TMainForm();
  form->SetTipsShown(true);
  StartGlyphorix(*form, QStringList{QApplication::arguments().first()});
  QAction* fileNew = nullptr;
  for (QAction* action : form->findChildren<QAction*>())
    if (action->text() == "&New") fileNew = action;
  if (!fileNew) return 4;
  // Each document is opened and painted before the next, as a user opens them one by one.
  for (int i = 0; i < documents; ++i) {
    fileNew->trigger();
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
  }
  std::printf("%ld\n", ResidentKb());
  std::fflush(stdout);
  std::_Exit(0);
}

std::string gSelf;

// The probe's resident size in KB with that many documents open, or -1.
long MeasureProbe(int documents) {
  const TSpawnResult run = SpawnProgram({gSelf, "--probe=" + std::to_string(documents)}, true);
  return run.Ok ? std::atol(run.Output.c_str()) : -1;
}

// One document is A, 41 are B.
TAlternatingPairs gProbes([](bool many) { return double(MeasureProbe(many ? 41 : 1)); });

void BM_DocumentMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double many = gProbes.Next(true), one = gProbes.Next(false);
    if (many < 0 || one < 0) {
      state.SkipWithError("a probe did not open its documents");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["kb_per_document"] = (many - one) / 40.0;
    state.counters["kb_one_document"] = one;
  }
}
BENCHMARK(BM_DocumentMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--probe=", 8) == 0)
    return RunProbe(std::atoi(argv[1] + 8), argc, argv);

  QTemporaryDir home;
  if (!home.isValid()) return 1;
  UseScratchHome(home.path().toStdString());
  gSelf = SelfPath();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
