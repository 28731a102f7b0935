#pragma once
// What fuzz targets that go through files share: a check that stops the run, and a scratch
// folder of their own, removed with whatever is in it when the process ends normally.

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void Check(bool ok) {
  if (!ok) std::abort();
}

class TScratch {
 public:
  explicit TScratch(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
    Check(::mkdtemp(Path.data()) != nullptr);
  }
  ~TScratch() {
    ::nftw(
        Path.c_str(),
        [](const char* name, const struct stat*, int, struct FTW*) { return ::remove(name); }, 8,
        FTW_DEPTH | FTW_PHYS);
  }
  std::string Path;
};
