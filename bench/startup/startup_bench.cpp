// Start-up of the desktop program against the floor any Qt program pays: from the moment the
// process is spawned to the first paint of its main window, for our main window (built by
// StartGlyphorix, as main() builds it) and for an empty QMainWindow, the same way for both and
// in the same run, in alternating pairs (TPairedProbes). Target: ours within 2 times the empty
// one.
//
// Each iteration spawns this program again with --probe=glyphorix or --probe=empty on the
// offscreen platform; the probe prints the monotonic clock once its main window has painted and
// quits at once. The clock is the system's, so the parent subtracts its own reading taken just
// before the spawn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>

#include "shell/MainForm.h"
#include "shell/StartUp.h"

extern char** environ;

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

// Spawns the probe and returns the seconds from the spawn to its first paint, or -1.
double TimeProbe(const char* self, const char* which) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Qt's notes about the offscreen platform are of no interest here.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string arg = std::string("--probe=") + which;
  char* args[] = {const_cast<char*>(self), const_cast<char*>(arg.c_str()), nullptr};
  pid_t pid = 0;
  const int64_t start = MonotonicNs();
  const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return -1;
  }
  char text[64] = {};
  size_t used = 0;
  for (ssize_t n;
       used < sizeof text - 1 && (n = read(out[0], text + used, sizeof text - 1 - used)) > 0;)
    used += size_t(n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const long long painted = std::atoll(text);
  return painted > start ? double(painted - start) / 1e9 : -1;
}

const char* gSelf = nullptr;

// The two probes are timed in pairs, one right after the other and in alternating order, and
// each benchmark takes its samples from that one series: a machine that speeds up or slows down
// during the run (clock frequency, other load) then weighs on both alike, as it would not if all
// of one were timed before all of the other.
class TPairedProbes {
 public:
  // Seconds from spawn to first paint of the next sample of that probe, or -1.
  double Next(bool glyphorix) {
    std::deque<double>& mine = glyphorix ? FGlyphorix : FEmpty;
    if (mine.empty()) TimePair();
    const double seconds = mine.front();
    mine.pop_front();
    return seconds;
  }

 private:
  void TimePair() {
    const bool glyphorixFirst = (FPairs++ % 2) != 0;
    for (const bool glyphorix : {glyphorixFirst, !glyphorixFirst}) {
      (glyphorix ? FGlyphorix : FEmpty)
          .push_back(TimeProbe(gSelf, glyphorix ? "glyphorix" : "empty"));
    }
  }

  std::deque<double> FEmpty;
  std::deque<double> FGlyphorix;
  unsigned FPairs = 0;
};

TPairedProbes gProbes;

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

  // Both probes run on the offscreen platform with settings in a scratch folder, so the user's
  // own preferences neither slow one of them down nor get written.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
  static std::string self = "/proc/self/exe";
  char resolved[4096];
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n > 0) self.assign(resolved, size_t(n));
  gSelf = self.c_str();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
