// What a build script waits for per file: `glyphorix-cli convert` of a native file into raw data,
// in a fresh process each time, against copy-bytes, a plain C++ program that copies the same
// bytes, spawned the same way. The two are timed in alternating pairs, so a machine whose speed
// drifts weighs on both alike. Target: the CLI within 2.5 times the copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"

extern char** environ;

namespace {

std::string gCli, gCopy, gInput, gOutput;

// Seconds from spawn to exit of the program with these arguments, or -1 when it failed.
double TimeRun(const std::vector<std::string>& command) {
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

class TPairedRuns {
 public:
  double Next(bool cli) {
    std::deque<double>& mine = cli ? FCli : FCopy;
    if (mine.empty()) {
      const bool cliFirst = (FPairs++ % 2) != 0;
      for (const bool which : {cliFirst, !cliFirst}) {
        (which ? FCli : FCopy)
            .push_back(which ? TimeRun({gCli, "convert", gInput, gOutput, "--to", "raw"})
                             : TimeRun({gCopy, gInput, gOutput}));
      }
    }
    const double seconds = mine.front();
    mine.pop_front();
    return seconds;
  }

 private:
  std::deque<double> FCli, FCopy;
  unsigned FPairs = 0;
};

TPairedRuns gRuns;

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

void BM_CopyBytesPerFile(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_CopyBytesPerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_CliConvertPerFile(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_CliConvertPerFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  // The programs sit in the build: this one in bench/, the CLI in bin/, copy-bytes in bench/cli/.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  const std::string benchDir = std::string(self, size_t(n)).substr(
      0, std::string(self, size_t(n)).rfind('/'));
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
