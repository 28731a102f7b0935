// CharPad project import on arbitrary bytes: the parse of every layout, then the project applied
// to a document in the view mode the first byte picks. Either a clear EFileError that leaves the
// document as it was, or a document whose pixels are 0 and 1, whose color RAM holds 0..15 and
// whose colors are the project's, with Modified clear. Sanitizers catch any read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/CharPadImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static TCharsetDocument doc;
  doc.SetViewMode(TCharsetViewMode(data[0] & 3));
  doc.PixelPlane.fill(1);
  doc.FillColorRAM(0xEE);  // a value no import gives, so a partial write shows
  doc.ClearModified();
  // An exact copy of the bytes, so a read past the end leaves the allocation.
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(size - 1 ? size - 1 : 1));
  std::memcpy(copy, data + 1, size - 1);
  TCharPadProject project;
  try {
    project = ParseCharPadProject(copy, size - 1, "input.ctm");
  } catch (const EFileError&) {
    std::free(copy);
    for (uint8_t b : doc.ColorRAM)
      if (b != 0xEE) std::abort();
    return 0;
  }
  std::free(copy);
  if (project.Version < 5 || project.Version > 7 || project.CharacterCount < 1) std::abort();
  ApplyCharPadProject(doc, project);
  for (uint8_t b : doc.PixelPlane)
    if (b > 1) std::abort();
  for (uint8_t b : doc.ColorRAM)
    if (b > 15) std::abort();
  if (doc.SlotColor(0) != (project.ScreenColor & 15) || doc.Modified()) std::abort();
  // What the document shows per character is what the project gave it.
  const TCharacterColors colors = CharacterColors(doc);
  for (int c = 0; c < 256; ++c)
    if (colors[size_t(c)] != project.CharacterColorOf(c)) std::abort();
  return 0;
}
