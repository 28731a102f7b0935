#pragma once
// Pictures of a character set as the display shows it, for BMP export and the clipboard.

#include <cstdint>

#include "document/CharsetDocument.h"
#include "transfer/RgbImage.h"

// The display pixels left..right x top..bottom (inclusive) in the document's current view mode,
// colors and flags. Multicolor pairs become two equal pixels; under the C64 color RAM rule each
// cell in its own kind, a hi-res cell at full resolution. Callers pass whole cells.
TRgbImage RenderDisplayRect(const TCharsetDocument& doc, int left, int top, int right, int bottom);

// A pixel buffer that is not the document's (pixel-plane layout, 16384 bytes, no view map) with
// its own cell colors (color-RAM layout, 256 bytes), for the display cells left..right-1 x
// top..bottom-1. The document gives the mode and the global colors; its line colors are used only
// when useLineColors is set and the document has LineBasedColor on. Under the document's C64 color
// RAM rule each cell's kind comes from its own cell color.
TRgbImage RenderPixelBuffer(const TCharsetDocument& doc, const uint8_t* pixels, const uint8_t* cells,
                            int left, int top, int right, int bottom, bool useLineColors);
