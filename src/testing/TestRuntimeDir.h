#pragma once
// Qt wants a private runtime folder (XDG_RUNTIME_DIR) and complains on standard error when the
// environment has none, as in CI and in a plain root shell. Test programs give themselves one of
// their own instead, so their output carries only what the tests say.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline void UsePrivateRuntimeDir() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set && *set) return;
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphorix-test-runtime-" +
                          std::to_string(static_cast<unsigned long>(getuid()));
  // Qt accepts the folder only when it is ours with mode 0700; one left by another user (or with
  // other bits) is not used, and Qt then falls back as it would have.
  mkdir(dir.c_str(), 0700);
  struct stat st{};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return;
  if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) return;
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}
