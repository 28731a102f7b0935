// PNG import on arbitrary bytes: byte 0 chooses multicolor (bit 0) and dithering (bit 1), the
// rest becomes a PNG file whose chunk checksums are made right (PngFixup.h), read with the
// program's libpng reader and converted into a document. Either a clear error or pixels 0 and 1
// only, and the document's Modified flag clear.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "FuzzScratch.h"
#include "PngFixup.h"
#include "transfer/BitmapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TScratch scratch("png_import_fuzz");
  static const std::string fileName = scratch.Path + "/input.png";
  const std::vector<uint8_t> png = FixedUpPng(data + 1, size - 1);
  WriteFuzzFile(fileName, png.data(), png.size());
  static TCharsetDocument doc;
  doc.PixelPlane.fill(0);
  doc.ClearModified();
  try {
    ImportBitmap(doc, fileName, data[0] & 1, data[0] & 2);
  } catch (const EFileError&) {
    return 0;
  }
  for (uint8_t b : doc.PixelPlane)
    if (b > 1) std::abort();
  if (doc.ViewMode() != csvm1x1 || doc.Modified()) std::abort();
  return 0;
}
