#pragma once
// What the benchmarks that time or measure whole programs share: starting a program the way a
// shell would and reading what it prints, and taking samples of two things in alternating pairs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

struct TSpawnResult {
  bool Ok = false;     // started and exited with status 0
  std::string Output;  // its standard output, when asked for (at most 4 KB)
  double Seconds = 0;  // from the spawn to its exit
};

// Runs the program (args[0], a path) with these arguments; its standard error goes to /dev/null
// (Qt's notes about the offscreen platform are of no interest), its standard output is read when
// `readOutput`, else also thrown away.
inline TSpawnResult SpawnProgram(const std::vector<std::string>& command, bool readOutput) {
  TSpawnResult result;
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int out[2] = {-1, -1};
  if (readOutput && pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (readOutput) {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (readOutput) close(out[1]);
  if (rc != 0) {
    if (readOutput) close(out[0]);
    return result;
  }
  if (readOutput) {
    char text[4096];
    for (ssize_t n;
         result.Output.size() < sizeof text && (n = read(out[0], text, sizeof text)) > 0;)
      result.Output.append(text, size_t(n));
    close(out[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// For probes of the real program: the offscreen platform and a scratch home (`home`, a folder
// that exists), so the user's own preferences neither change a figure nor get written.
inline void UseScratchHome(const std::string& home) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
}

// The path of the running program, for benchmarks that spawn themselves as probes.
inline std::string SelfPath() {
  char resolved[4096];
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  return n > 0 ? std::string(resolved, size_t(n)) : std::string("/proc/self/exe");
}

// Samples of two things (A and B) taken in pairs, one right after the other and in alternating
// order, each benchmark drawing its samples from the one series: a machine that speeds up or
// slows down during the run (clock frequency, other load) then weighs on both alike, as it would
// not if all of one were taken before all of the other.
class TAlternatingPairs {
 public:
  explicit TAlternatingPairs(std::function<double(bool b)> sample) : FSample(std::move(sample)) {}

  double Next(bool b) {
    std::deque<double>& mine = b ? FB : FA;
    if (mine.empty()) {
      const bool bFirst = (FPairs++ % 2) != 0;
      for (const bool which : {bFirst, !bFirst}) (which ? FB : FA).push_back(FSample(which));
    }
    const double value = mine.front();
    mine.pop_front();
    return value;
  }

 private:
  std::function<double(bool)> FSample;
  std::deque<double> FA, FB;
  unsigned FPairs = 0;
};
