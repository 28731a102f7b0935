#include "transfer/BitmapRender.h"

TRgbImage RenderDisplayRect(const TCharsetDocument& doc, int left, int top, int right, int bottom) {
  // DisplayColor already gives both pixels of a pair the pair's color, and under the C64 color RAM
  // rule decides each cell's kind.
  TRgbImage image(right - left + 1, bottom - top + 1);
  for (int r = 0; r < image.Height; ++r)
    for (int x = 0; x < image.Width; ++x)
      image.Set(x, r, PaletteColor(doc.DisplayColor(left + x, top + r)));
  return image;
}

TRgbImage RenderPixelBuffer(const TCharsetDocument& doc, const uint8_t* pixels, const uint8_t* cells,
                            int left, int top, int right, int bottom, bool useLineColors) {
  TRgbImage image((right - left) * 8, (bottom - top) * 8);
  const bool lines = useLineColors && doc.LineBasedColor;
  auto slotColor = [&](int slot, int y) {
    return lines ? doc.LineColors[slot][y] : doc.SlotColor(slot);
  };
  for (int i = top; i < bottom; ++i)
    for (int k = 0; k < 8; ++k) {
      const int row = (i - top) * 8 + k, y = 8 * i + k;
      for (int m = left; m < right; ++m) {
        const int x0 = (m - left) * 8;
        const uint8_t cell = cells[CellIndex(m, i)];
        if (doc.CellValueIsMulticolor(cell)) {
          for (int b = 0; b < 4; ++b) {
            const int x = 8 * m + 2 * b;
            const int v = (2 * pixels[PlaneIndex(x, y)] + pixels[PlaneIndex(x + 1, y)]) & 3;
            const TRgb c = PaletteColor(v == 3 ? doc.CellValueColor(cell) : slotColor(v, y));
            image.Set(x0 + 2 * b, row, c);
            image.Set(x0 + 2 * b + 1, row, c);
          }
        } else {
          for (int b = 0; b < 8; ++b) {
            const int v = pixels[PlaneIndex(8 * m + b, y)] & 1;
            image.Set(x0 + b, row, PaletteColor(v ? doc.CellValueColor(cell) : slotColor(0, y)));
          }
        }
      }
    }
  return image;
}
