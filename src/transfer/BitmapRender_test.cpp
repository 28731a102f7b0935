/*
 * Checks both render functions against colors worked out by hand and, under the C64 color rule,
 * against the separate VIC model. The documents are small and set up in place, and the expected
 * values go through PaletteColor just as the rendered ones do.
 */
#include "transfer/BitmapRender.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "testing/VicModel.h"
#include "transfer/BitmapImport.h"

namespace {

TEST(BitmapRender, DisplayRectShowsTheViewModeAndDoublesMulticolorPairs) {
  TCharsetDocument doc;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor2 = 2;
  doc.FillColorRAM(1);
  doc.SetViewMode(csvm2x1);
  doc.SetBit(8, 0, 1);  // display cell (1,0) shows character 128 in 2x1
  // Character 128 lies at column 0, row 4 of the plane (128 / 32), so its top line is plane row
  // 32, whatever the view mode.
  ASSERT_EQ(doc.PixelPlane[PlaneIndex(0, 32)], 1);

  TRgbImage hires = RenderDisplayRect(doc, 8, 0, 23, 7);
  ASSERT_EQ(hires.Width, 16);
  ASSERT_EQ(hires.Height, 8);
  EXPECT_EQ(hires.At(0, 0), PaletteColor(1));
  EXPECT_EQ(hires.At(1, 0), PaletteColor(6));

  // The same bits now read in pairs: the set pixel and the clear one beside it form %10, which
  // selects GlobalColor2 for both.
  doc.Multicolor = true;
  TRgbImage multi = RenderDisplayRect(doc, 8, 0, 23, 7);
  EXPECT_EQ(multi.At(0, 0), PaletteColor(2));  // pair %10
  EXPECT_EQ(multi.At(1, 0), PaletteColor(2));
  EXPECT_EQ(multi.At(2, 0), PaletteColor(6));
}

TEST(BitmapRender, PixelBufferUsesItsOwnCellsAndLineColorsOnlyWhenAsked) {
  TCharsetDocument doc;
  doc.GlobalBackgroundColor = 0;
  doc.LineBasedColor = true;
  doc.LineColors[0][8] = 5;
  std::vector<uint8_t> pixels(kPlaneSize, 0), cells(kCellCount, 0);
  pixels[PlaneIndex(8, 8)] = 1;  // cell (1,1), top-left pixel
  cells[CellIndex(1, 1)] = 7;

  TRgbImage plain = RenderPixelBuffer(doc, pixels.data(), cells.data(), 1, 1, 3, 2, false);
  ASSERT_EQ(plain.Width, 16);
  ASSERT_EQ(plain.Height, 8);
  EXPECT_EQ(plain.At(0, 0), PaletteColor(7));
  EXPECT_EQ(plain.At(1, 0), PaletteColor(0));

  TRgbImage lined = RenderPixelBuffer(doc, pixels.data(), cells.data(), 1, 1, 3, 2, true);
  // The picture starts at cell row 1, so its row 0 is display row 8 and the clear pixel takes
  // LineColors[0][8].
  EXPECT_EQ(lined.At(1, 0), PaletteColor(5));
  EXPECT_EQ(lined.At(1, 1), PaletteColor(0));  // row 9 has line color 0
}

TEST(BitmapRender, UnderTheC64ColorRuleThePictureShowsEachCellInItsKind) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.C64ColorRule = true;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 10;
  doc.GlobalColor2 = 7;
  TCharsetBytes bytes;
  for (int i = 0; i < kCharsetSize; ++i) bytes[i] = uint8_t(i * 73 + (i >> 3) * 29);
  doc.UnpackCharset(bytes);
  // Bit 3 of the cell color selects the kind: 0 and 7 give hi-res cells, 14 a multicolor one.
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i * 7);  // both kinds
  for (TCharsetViewMode mode : {csvm1x1, csvm2x2}) {
    doc.SetViewMode(mode);
    const TRgbImage picture = RenderDisplay(doc);
    // Mismatches are counted, so a failure prints one line per view mode instead of one per pixel.
    int wrong = 0;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) {
        const uint8_t row = bytes[8 * CharacterAtCell(mode, x / 8, y / 8) + y % 8];
        const uint8_t cell = doc.ColorRAM[CellIndex(x / 8, y / 8)];
        wrong += picture.At(x, y) != PaletteColor(VicPixel(row, cell, {6, 10, 7}, x));
      }
    EXPECT_EQ(wrong, 0) << "view mode " << int(mode);
  }

  // A buffer with its own cells (copied text): cell 0 hi-res, cell 1 multicolor, same row %01010101.
  std::vector<uint8_t> pixels(kPlaneSize, 0), cells(kCellCount, 0);
  cells[CellIndex(0, 0)] = 2;
  cells[CellIndex(1, 0)] = 13;
  // Setting the odd pixels makes both cells' top byte 0x55. Hi-res cell 0 alternates 6 and 2,
  // while multicolor cell 1 reads four %01 pairs and shows 10 throughout.
  for (int x = 1; x < 16; x += 2) pixels[PlaneIndex(x, 0)] = 1;
  const TRgbImage text = RenderPixelBuffer(doc, pixels.data(), cells.data(), 0, 0, 2, 1, false);
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(text.At(x, 0), PaletteColor(VicPixel(0x55, cells[CellIndex(x / 8, 0)], {6, 10, 7}, x)))
        << x;
}

}  // namespace
