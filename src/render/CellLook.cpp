/*
 * Finds one display pixel's color by working out its cell's row colors, then reading the bits.
 */
#include "render/CellLook.h"

uint8_t DisplayColor(const TCharsetDocument& doc, int dx, int dy) {
  if (!InDisplay(dx, dy)) return 0;
  const TCellLook look = LookOf(doc);
  uint8_t rowSlots[3];
  RowSlotColors(look, dy, rowSlots);
  const TCellRowColors c = CellRowColors(look, rowSlots, doc.ColorRAM[CellIndex(dx / 8, dy / 8)],
                                         CharacterAtCell(doc.ViewMode(), dx / 8, dy / 8));
  // The bit reader counts from the cell's left edge: dx 13 gives left 8 and pixel 5.
  const int left = dx - dx % 8;
  return CellRowPixel(
      c, [&](int i) { return doc.GetBit(left + i, dy); }, dx % 8);
}
