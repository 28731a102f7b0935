#include "editing/PaintSurface.h"

#include <algorithm>

uint8_t TPaintSurface::ShownColor(int x, int y) const {
  const TCellLook look = Look();
  uint8_t rowSlots[3];
  // A surface without line colors has a look that does not read them.
  RowSlotColors(look, std::max(0, LineRow(y)), rowSlots);
  const TCellRowColors c = CellRowColors(look, rowSlots, CellColor(x, y), Locate(x, y).Code);
  const int left = x - x % 8;
  return CellRowPixel(
      c, [&](int i) { return Bit(left + i, y); }, x % 8);
}
