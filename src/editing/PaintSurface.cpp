#include "editing/PaintSurface.h"

uint8_t TPaintSurface::ShownColor(int x, int y) const {
  const TCellLook look = LookOf(Doc);
  uint8_t rowSlots[3];
  RowSlotColors(look, LineRow(y), rowSlots);
  const TSurfacePixel at = Locate(x, y);
  const TCellRowColors c = CellRowColors(look, rowSlots, Doc.ColorRAM[at.Cell], at.Code);
  const int left = x - x % 8;
  return CellRowPixel(
      c, [&](int i) { return Bit(left + i, y); }, x % 8);
}
