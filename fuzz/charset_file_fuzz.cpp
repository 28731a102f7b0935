// The native file loader on arbitrary bytes: it either refuses them with its own exception or
// yields a document that saves back to a well-formed file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/CharsetFile.h"
#include "render/CellLook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TC64CharsetFile file;
  try {
    file.Decode(data, size);
  } catch (const ECharsetFileException&) {
    return 0;
  }
  static TCharsetDocument doc;
  file.ApplyTo(doc);
  for (int dx = 0; dx < kDisplayWidth; ++dx)
    for (int dy = 0; dy < kDisplayHeight; ++dy) (void)DisplayColor(doc, dx, dy);
  TC64CharsetFile again;
  again.CopyFrom(doc);
  const auto bytes = again.Encode();
  if (bytes.size() < size_t(kCharsetFileSize) || !HasCharsetFileHeader(bytes.data(), bytes.size()))
    std::abort();
  // What was written reads back with the same parts.
  TC64CharsetFile reread;
  reread.Decode(bytes.data(), bytes.size());
  if (reread.Parts != again.Parts) std::abort();
  return 0;
}
