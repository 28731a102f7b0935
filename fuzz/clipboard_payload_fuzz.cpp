// The clipboard payload reader on arbitrary bytes (any program can fill the system clipboard):
// a refused payload leaves the content as it was, and an accepted one pastes in every mode at
// positions on and off the display without reading or writing outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "clipboard/C64CharSetClipBoard.h"
#include "clipboard/GlyphorixClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TC64CharSetClipBoard content;
  static TCharsetDocument doc;
  content.Reset();
  const int spanX = content.SpanX, spanY = content.SpanY;
  try {
    DecodePayload(content, data, size);
  } catch (const std::exception&) {
    if (content.SpanX != spanX || content.SpanY != spanY) std::abort();
    return 0;
  }
  const int places[][2] = {{0, 0}, {248, 56}, {-8, -8}, {255, 63}, {128, 30}};
  for (int mode = 0; mode < 4; ++mode) {
    doc.SetViewMode(static_cast<TCharsetViewMode>(mode));
    doc.Multicolor = mode % 2;
    for (const auto& p : places) {
      content.PasteAt(doc, p[0], p[1]);
      content.PasteOver(doc, p[0], p[1], 256);
      content.PasteUnder(doc, p[0], p[1], 256);
      content.PasteXOR(doc, p[0], p[1]);
    }
  }
  for (uint8_t b : doc.PixelPlane)
    if (b > 1) std::abort();
  return 0;
}
