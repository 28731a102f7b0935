// PNG import on arbitrary bytes: byte 0 chooses multicolor (bit 0) and dithering (bit 1), the
// rest becomes a PNG file whose chunk checksums are made right (PngFixup.h), read with the
// program's libpng reader and converted into a document. Either a clear error or pixels 0 and 1
// only, and the document's Modified flag clear.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "PngFixup.h"
#include "transfer/BitmapFile.h"

namespace {

// One scratch file per process, removed when the process ends normally.
class TScratchFile {
 public:
  TScratchFile() {
    const char* tmp = std::getenv("TMPDIR");
    Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/png_import_fuzz.XXXXXX";
    const int fd = ::mkstemp(Path.data());
    if (fd < 0) std::abort();
    ::close(fd);
  }
  ~TScratchFile() { std::remove(Path.c_str()); }
  std::string Path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TScratchFile file;
  const std::vector<uint8_t> png = FixedUpPng(data + 1, size - 1);
  {
    FILE* f = std::fopen(file.Path.c_str(), "wb");
    if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0)
      std::abort();
  }
  static TCharsetDocument doc;
  doc.PixelPlane.fill(0);
  doc.ClearModified();
  try {
    ImportBitmap(doc, file.Path, data[0] & 1, data[0] & 2);
  } catch (const EFileError&) {
    return 0;
  }
  for (uint8_t b : doc.PixelPlane)
    if (b > 1) std::abort();
  if (doc.ViewMode() != csvm1x1 || doc.Modified()) std::abort();
  return 0;
}
