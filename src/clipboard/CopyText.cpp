#include "clipboard/CopyText.h"

#include <algorithm>

uint8_t AsciiToScreenCode(char character) {
  const auto c = static_cast<uint8_t>(character);
  if (c == 64) return 0;
  if (c >= 97 && c <= 123) return c - 96;
  return c;
}

void CopyBlockGlyph(const TCharsetDocument& doc, int n, TPixelPlane& buffer, int row, int column,
                    TColorRAM* cells) {
  const TCharsetViewMode mode = doc.ViewMode();
  const int bw = BlockCellsWide(mode), bh = BlockCellsHigh(mode);
  const int perRow = kCellColumns / bw;
  const int sx = 8 * bw * (n % perRow), sy = 8 * bh * (n / perRow);
  if (cells)
    for (int a = 0; a < bw; ++a)
      for (int b = 0; b < bh; ++b) {
        const int fromCol = sx / 8 + a, fromRow = sy / 8 + b;
        const int toCol = column + a, toRow = row + b;
        if (fromCol < kCellColumns && fromRow < kCellRows && toCol < kCellColumns &&
            toRow < kCellRows)
          (*cells)[CellIndex(toCol, toRow)] = doc.ColorRAM[CellIndex(fromCol, fromRow)];
      }
  for (int i = 0; i < 8 * bw; ++i) {
    const int tx = 8 * column + i;
    if (tx < 0 || tx >= kDisplayWidth) continue;
    for (int j = 0; j < 8 * bh; ++j) {
      const int ty = 8 * row + j;
      if (ty < 0 || ty >= kDisplayHeight) continue;
      buffer[PlaneIndex(tx, ty)] = doc.GetBit(sx + i, sy + j);
    }
  }
}

void CopyTextToClipboard(TC64CharSetClipBoard& clipboard, const TCharsetDocument* doc,
                         std::string_view text) {
  if (!doc || text.empty()) return;
  clipboard.Reset();
  const int bw = BlockCellsWide(doc->ViewMode()), bh = BlockCellsHigh(doc->ViewMode());
  int column = 0, row = 0, lastColumn = -1, lastRow = -1;
  clipboard.Cells.fill(1);
  // Under the C64 color RAM rule a glyph's kind is its cell's color RAM, so the text brings the
  // color RAM of the cells it was taken from and shows as the set does.
  TColorRAM* cells = doc->Multicolor && doc->C64ColorRule ? &clipboard.Cells : nullptr;
  for (char c : text) {
    if (row >= kCellRows) break;
    lastColumn = std::max(lastColumn, column);
    lastRow = std::max(lastRow, row);
    CopyBlockGlyph(*doc, AsciiToScreenCode(c), clipboard.Bits, row, column, cells);
    column += bw;
    if (column >= kCellColumns) {
      column = 0;
      row += bh;
    }
  }
  clipboard.SpanX = (lastColumn + bw) * 8 - 1;
  clipboard.SpanY = (lastRow + bh) * 8 - 1;
  clipboard.CellsWide = clipboard.SpanX / 8 + 1;
  clipboard.CellsHigh = clipboard.SpanY / 8 + 1;
  // The picture comes from Bits and Cells; the document gives the mode and the global colors.
  TRenderGridScope scope(clipboard, doc, true);
  clipboard.PutOnClipboard();
}
