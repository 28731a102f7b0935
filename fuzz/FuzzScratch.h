#pragma once
// What fuzz targets that go through files share: a check that stops the run, and a scratch
// folder of their own, removed with whatever is in it when the process ends normally, and a way
// to put bytes in a file there.

#include <ftw.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// Writes the bytes as the whole of the named file.
inline void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  Check(f != nullptr);
  Check(size == 0 || std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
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
