#pragma once
// Running part of a test in a forked child: one that is killed when it takes too long (a call
// that blocks then fails the test instead of hanging it), and one that works in a folder nested
// deeper than PATH_MAX, which no full path can name.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// Runs fn in a forked child killed after ten seconds; returns the child's exit code (fn's
// result), or -1 when it was killed. fn must not use gtest assertions.
inline int InChildWithTimeLimit(const std::function<int()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    ::_exit(fn());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs fn in a child (as InChildWithTimeLimit) whose working folder is a chain of folders below
// base more than 8192 bytes long; fn leaves in it only the files it names in `made`, which are
// removed with the chain. Returns fn's result; 100 and up when the chain could not be made or
// taken down.
inline int InDeepFolder(const std::string& base, const std::vector<std::string>& made,
                        const std::function<int()>& fn) {
  return InChildWithTimeLimit([&] {
    if (::chdir(base.c_str()) != 0) return 100;
    const std::string part(200, 'd');
    int depth = 0;
    for (size_t length = base.size(); length <= 2 * 4096; length += part.size() + 1, ++depth)
      if (::mkdir(part.c_str(), 0755) != 0 || ::chdir(part.c_str()) != 0) return 101;
    const int result = fn();
    // Taken down from inside: the full paths are too long for anything else.
    for (const std::string& name : made) ::unlink(name.c_str());
    for (; depth > 0; --depth)
      if (::chdir("..") != 0 || ::rmdir(part.c_str()) != 0) return 102;
    return result;
  });
}
