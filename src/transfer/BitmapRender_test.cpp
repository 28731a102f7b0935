#include "transfer/BitmapRender.h"

#include <gtest/gtest.h>

namespace {

TEST(BitmapRender, DisplayRectShowsTheViewModeAndDoublesMulticolorPairs) {
  TCharsetDocument doc;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor2 = 2;
  doc.FillColorRAM(1);
  doc.SetViewMode(csvm2x1);
  doc.SetBit(8, 0, 1);  // display cell (1,0) shows character 128 in 2x1
  ASSERT_EQ(doc.PixelPlane[PlaneIndex(0, 32)], 1);

  TRgbImage hires = RenderDisplayRect(doc, 8, 0, 23, 7);
  ASSERT_EQ(hires.Width, 16);
  ASSERT_EQ(hires.Height, 8);
  EXPECT_EQ(hires.At(0, 0), PaletteColor(1));
  EXPECT_EQ(hires.At(1, 0), PaletteColor(6));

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
  EXPECT_EQ(lined.At(1, 0), PaletteColor(5));
  EXPECT_EQ(lined.At(1, 1), PaletteColor(0));  // row 9 has line color 0
}

}  // namespace
