// What an open document costs in memory: the resident size of the real program (built by
// StartGlyphorix, as main() builds it) with 41 new documents open against the same with one, per
// extra document. Each count runs in a fresh process (a probe of this program on the offscreen
// platform) that opens its documents through File > New, lets every window paint, and prints its
// resident size; the two counts alternate, so both see the same machine. Target: at most 150 KB a
// document. The counter `kb_per_document` carries the figure; the time is that of the two probes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "shell/MainForm.h"
#include "shell/StartUp.h"

extern char** environ;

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

// Spawns the probe with that many documents and returns its resident size in KB, or -1.
long MeasureProbe(const char* self, int documents) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string arg = "--probe=" + std::to_string(documents);
  char* args[] = {const_cast<char*>(self), const_cast<char*>(arg.c_str()), nullptr};
  pid_t pid = 0;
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
  return std::atol(text);
}

const char* gSelf = nullptr;
unsigned gRuns = 0;

void BM_DocumentMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Alternate which count goes first, as the start-up benchmark does with its pair.
    const bool manyFirst = (gRuns++ % 2) != 0;
    const long first = MeasureProbe(gSelf, manyFirst ? 41 : 1);
    const long second = MeasureProbe(gSelf, manyFirst ? 1 : 41);
    const long many = manyFirst ? first : second, one = manyFirst ? second : first;
    if (many < 0 || one < 0) {
      state.SkipWithError("a probe did not open its documents");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                               .count());
    state.counters["kb_per_document"] = double(many - one) / 40.0;
    state.counters["kb_one_document"] = double(one);
  }
}
BENCHMARK(BM_DocumentMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--probe=", 8) == 0)
    return RunProbe(std::atoi(argv[1] + 8), argc, argv);

  // Scratch preferences, so the user's own neither change the figure nor get written.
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
