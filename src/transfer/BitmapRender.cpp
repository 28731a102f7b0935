/*
 * Turns character pixels into RGB pictures in two ways: by asking the document for the color of
 * each display pixel, or by coloring a separate pixel plane and cell array row by row.
 */
#include "transfer/BitmapRender.h"

#include "render/CellLook.h"

TRgbImage RenderDisplayRect(const TCharsetDocument& doc, int left, int top, int right, int bottom) {
  // Both ends are inclusive here, so 8..23 is 16 pixels wide; RenderPixelBuffer's cell ranges are
  // half-open.
  TRgbImage image(right - left + 1, bottom - top + 1);
  for (int r = 0; r < image.Height; ++r)
    for (int x = 0; x < image.Width; ++x)
      image.Set(x, r, PaletteColor(DisplayColor(doc, left + x, top + r)));
  return image;
}

TRgbImage RenderPixelBuffer(const TCharsetDocument& doc, const uint8_t* pixels,
                            const uint8_t* cells, int left, int top, int right, int bottom,
                            bool useLineColors) {
  TRgbImage image((right - left) * 8, (bottom - top) * 8);
  TCellLook look = LookOf(doc);
  look.LineBased = useLineColors && doc.LineBasedColor;
  for (int i = top; i < bottom; ++i)
    for (int k = 0; k < 8; ++k) {
      // The picture's rows start at 0, but line colors and plane pixels go by display row: with
      // top = 1, the first row is 0 and y is 8.
      const int row = (i - top) * 8 + k, y = 8 * i + k;
      uint8_t rowSlots[3];
      RowSlotColors(look, y, rowSlots);
      for (int m = left; m < right; ++m) {
        const TCellRowColors c = CellRowColors(look, rowSlots, cells[CellIndex(m, i)],
                                               CharacterAtCell(doc.ViewMode(), m, i));
        uint8_t colors[8];
        CellRowPixels(
            c, [&](int b) { return pixels[PlaneIndex(8 * m + b, y)]; }, colors);
        for (int b = 0; b < 8; ++b) image.Set((m - left) * 8 + b, row, PaletteColor(colors[b]));
      }
    }
  return image;
}
