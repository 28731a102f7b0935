#pragma once
// Copy Text to Clipboard: a line of typed text drawn with the document's own characters and put
// on the clipboard like copied pixels (private format) and as a 256 x 64 picture.
//
// Text here is a sequence of single bytes in Latin-1 (ISO 8859-1): the typed text's characters
// U+0000..U+00FF are those bytes. Callers holding other text convert it first; the Qt side
// (clipboard/qt/CopyText.h) turns every character beyond U+00FF into "?".

#include <cstdint>
#include <string_view>

#include "clipboard/C64CharSetClipBoard.h"
#include "document/CharsetDocument.h"

// "@" gives 0, "a".."z" and "{" (97..123) give 1..27; every other byte stays as it is.
uint8_t AsciiToScreenCode(char character);

// Copies the pixels of block n (in the document's view mode, as the display shows it) into buffer
// at the given cell row and column. Targets beyond the display's 256 x 64 pixels are skipped;
// blocks past the last one read as background. With cells, the color RAM of the block's cells is
// copied into the cells at that row and column too (within the display on both sides).
void CopyBlockGlyph(const TCharsetDocument& doc, int n, TPixelPlane& buffer, int row, int column,
                    TColorRAM* cells = nullptr);

// Lays the text out block by block from the top-left cell, at most eight cell rows (the rest is
// dropped), and puts it on the clipboard, every cell in color RAM 1 (white); under the document's
// C64 color RAM rule (multicolor) each glyph's cells take the color RAM of the cells it comes
// from, which decides its kind. Nothing happens without a document or with empty text.
// The document is only read.
void CopyTextToClipboard(TC64CharSetClipBoard& clipboard, const TCharsetDocument* doc,
                         std::string_view text);
