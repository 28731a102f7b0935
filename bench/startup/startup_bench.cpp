// Start-up of the desktop program against the floor any Qt program pays: from the moment the
// process is spawned to the first paint of its main window, for our main window (built by
// StartGlyphorix, as main() builds it) and for an empty QMainWindow, the same way for both and
// in the same run, in alternating pairs (TAlternatingPairs). Target: ours within 2 times the empty
// one.
//
// Each iteration spawns this program again with --probe=glyphorix or --probe=empty on the
// offscreen platform; the probe prints the monotonic clock once its main window has painted and
// quits at once. The clock is the system's, so the parent subtracts its own reading taken just
// before the spawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "../common/Spawn.h"
#include "shell/MainForm.h"
#include "shell/StartUp.h"

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Reports once, after the paint pass that painted the window has finished (the queued call runs
// when the expose handling returns), then leaves without tearing anything down.
template <typename Base>
class TProbe : public Base {
 public:
  using Base::Base;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    if (FReported) return;
    FReported = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
          std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
          std::fflush(stdout);
          std::_Exit(0);
        },
        Qt::QueuedConnection);
  }

 private:
  bool FReported = false;
};

int RunProbe(const std::string& which, int argc, char** argv) {
  QApplication app(argc, argv);
  // A probe that never paints must not hang the benchmark.
  QTimer::singleShot(20000, [] { std::_Exit(3); });
  if (which == "glyphorix") {
    // As main() starts the program, minus the command line.
    PrepareGlyphorixApplication();
    auto* form = new TProbe<TMainForm>();
    form->SetTipsShown(true);  // the tip of the day comes after the first paint anyway
    StartGlyphorix(*form, QStringList{QApplication::arguments().first()});
  } else {
    auto* form = new TProbe<QMainWindow>();
    form->show();
  }
  return app.exec();
}

// Spawns the probe and returns the seconds from the spawn to its first paint, or -1. The probe
// prints the monotonic clock at its first paint, so the spawn's own reading comes first.
double TimeProbe(const std::string& self, const char* which) {
  const int64_t start = MonotonicNs();
  const TSpawnResult run = SpawnProgram({self, std::string("--probe=") + which}, true);
  const long long painted = std::atoll(run.Output.c_str());
  return run.Ok && painted > start ? double(painted - start) / 1e9 : -1;
}

std::string gSelf;

// The empty window is A, Glyphorix B.
TAlternatingPairs gProbes([](bool glyphorix) {
  return TimeProbe(gSelf, glyphorix ? "glyphorix" : "empty");
});

void StartUp(benchmark::State& state, bool glyphorix) {
  for (auto _ : state) {
    const double seconds = gProbes.Next(glyphorix);
    if (seconds < 0) {
      state.SkipWithError("the probe did not paint its main window");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_StartupEmptyMainWindow(benchmark::State& state) {
  StartUp(state, false);
}
BENCHMARK(BM_StartupEmptyMainWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StartupGlyphorix(benchmark::State& state) {
  StartUp(state, true);
}
BENCHMARK(BM_StartupGlyphorix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--probe=", 8) == 0)
    return RunProbe(argv[1] + 8, argc, argv);

  QTemporaryDir home;
  if (!home.isValid()) return 1;
  UseScratchHome(home.path().toStdString());
  gSelf = SelfPath();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
