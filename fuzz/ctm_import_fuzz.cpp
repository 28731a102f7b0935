// CharPad projects on arbitrary bytes: the whole input is the file (so real projects are seeds as
// they are), the view mode comes from its length. The full reader either refuses with a clear
// EFileError that leaves the document as it was, or gives a project that the version 7 writer
// writes and the reader reads back to the same project, and whose import gives a document with
// pixels 0 and 1, color RAM 0..15, the project's colors and Modified clear. Sanitizers catch any
// read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/CharPadImport.h"

namespace {

// What version 7 keeps of a project.
TCtmProject AsVersion7(TCtmProject p) {
  p.Version = 7;
  p.EarlyForm = p.Expanded = false;
  p.BaseColors.clear();
  p.KeyMap = p.FlexiWidth = p.FlexiHeight = p.FlexiConfig = 0;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TCharsetDocument doc;
  doc.SetViewMode(TCharsetViewMode(size & 3));
  doc.PixelPlane.fill(1);
  doc.FillColorRAM(0xEE);  // a value no import gives, so a partial write shows
  doc.ClearModified();
  // An exact copy of the bytes, so a read past the end leaves the allocation.
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  TCharPadProject project;
  try {
    project = ParseCharPadProject(copy, size, "input.ctm");
  } catch (const EFileError&) {
    std::free(copy);
    for (uint8_t b : doc.ColorRAM)
      if (b != 0xEE) std::abort();
    return 0;
  }
  std::free(copy);
  const TCtmProject& full = project.Project;
  const int v = project.Version;
  if (v < 5 || (v > 9 && v != kCtmVersion82) || project.CharacterCount < 1) std::abort();
  if (project.KeptCount != std::min(project.CharacterCount, 256)) std::abort();

  const std::vector<uint8_t> written = WriteCtmVersion7(full);
  if (!(ParseCtmProject(written.data(), written.size(), "written.ctm") == AsVersion7(full)))
    std::abort();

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
