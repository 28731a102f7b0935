#include "editing/ScreenSurface.h"

#include <gtest/gtest.h>

#include <memory>

#include "editing/FloodFill.h"
#include "editing/Painting.h"
#include "editing/Shapes.h"

namespace {

// A document with a w x h screen whose cell (col, row) shows character code(col, row) in color
// RAM `color`; the set is empty.
template <class TCode>
std::unique_ptr<TCharsetDocument> ScreenDocument(int w, int h, TCode code, uint8_t color = 1) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->Screen = std::make_unique<TCharScreen>(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) doc->Screen->At(col, row) = {uint8_t(code(col, row)), color};
  return doc;
}

uint8_t Row(const TCharsetDocument& doc, int character, int row) {
  return doc.PackCharset()[size_t(character * 8 + row)];
}

TEST(ScreenSurface, StrokeLandsInTheCharacterEveryCellShowingItShows) {
  // Cells 0 and 2 show character 7, cell 1 character 9.
  auto doc = ScreenDocument(3, 1, [](int col, int) { return col == 1 ? 9 : 7; });
  TScreenSurface screen(*doc);
  ASSERT_EQ(screen.Width(), 24);
  FreehandSegment(screen, 0, 2, 11, 2, {.Size = 1, .Color = 1});
  EXPECT_EQ(Row(*doc, 7, 2), 0xFF);
  EXPECT_EQ(Row(*doc, 9, 2), 0xF0);
  EXPECT_EQ(int(screen.Bit(16 + 5, 2)), 1);  // the third cell shows what the first took
  EXPECT_EQ(screen.CharacterAt(20, 0), 7);
  EXPECT_TRUE(doc->Modified());
  // The charset's display shows the same character.
  EXPECT_EQ(int(doc->GetBit(7 * 8 + 3, 2)), 1);
}

TEST(ScreenSurface, EachCellsOwnColorDecidesPairsOnAMulticolorScreen) {
  // Even without the rule on the charset's display, a multicolor screen follows it: color 9 (bit
  // 3 set) is a multicolor cell, color 1 a hi-res one.
  auto doc = ScreenDocument(2, 1, [](int col, int) { return col; });
  doc->Multicolor = true;
  doc->Screen->At(0, 0).Color = 9;
  TScreenSurface screen(*doc);
  PaintPoint(screen, 3, 0, 2, ppNormal, true);   // pair 2..3 of character 0: %10
  PaintPoint(screen, 11, 0, 2, ppNormal, true);  // a hi-res pixel of character 1: set
  EXPECT_EQ(Row(*doc, 0, 0), 0x20);
  EXPECT_EQ(Row(*doc, 1, 0), 0x10);
  EXPECT_EQ(PickColor(screen, 2, 0), 2);
  EXPECT_EQ(PickColor(screen, 11, 0), 3);
  // Repainting the hi-res cell's color with bit 3 makes it a pair cell.
  doc->OverrideColor = true;
  doc->PaintColor = 13;
  PaintPoint(screen, 8, 0, 3, ppNormal, true);
  EXPECT_TRUE(screen.IsPairs(12, 0));
}

TEST(ScreenSurface, CharacterColorWritesTheScreenCellNotTheCharsetColorRam) {
  auto doc = ScreenDocument(
      4, 2, [](int, int) { return 65; }, 14);
  doc->OverrideColor = true;
  doc->PaintColor = 5;
  const TColorRAM ramBefore = doc->ColorRAM;
  const TLineColors linesBefore = doc->LineColors;
  TScreenSurface screen(*doc);
  PaintPoint(screen, 17, 9, 3, ppNormal, true);  // cell (2, 1)
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(int(doc->Screen->At(col, row).Color), col == 2 && row == 1 ? 5 : 14)
          << col << ", " << row;
  EXPECT_EQ(doc->ColorRAM, ramBefore);
  // The Color Replacer: the cell's color with slot 3, and no line color of the display for the
  // other slots (a screen has none).
  PaintPoint(screen, 0, 0, 3, ppNormal, false);
  doc->GlobalColor1 = 4;
  PaintPoint(screen, 0, 3, 1, ppNormal, false);
  EXPECT_EQ(int(doc->Screen->At(0, 0).Color), 5);
  EXPECT_EQ(doc->ColorRAM, ramBefore);
  EXPECT_EQ(doc->LineColors, linesBefore);
}

TEST(ScreenSurface, EcmCodeChoosesTheImageAndTheBackground) {
  auto doc = ScreenDocument(2, 1, [](int col, int) { return col == 0 ? 64 + 3 : 192 + 3; });
  doc->SetEcm(true);
  TScreenSurface screen(*doc);
  PaintPoint(screen, 1, 0, 3, ppNormal, true);  // sets a pixel of image 3
  EXPECT_EQ(Row(*doc, 3, 0), 0x40);
  EXPECT_EQ(PickColor(screen, 9, 0), 3);  // the other bank shows the same image
  EXPECT_EQ(PickColor(screen, 0, 0), 1);
  EXPECT_EQ(PickColor(screen, 8, 0), kD024Slot);
}

// Wider and taller than the display: 48 x 4 cells (384 x 32 pixels), every cell its own
// character, with a wall down pixel column 4 of the cells in column 37. A fill from the top left
// reaches every character left of the wall and none right of it.
TEST(ScreenSurface, FloodFillSpreadsOverAScreenWiderThanTheDisplay) {
  struct TCase {
    bool multicolor;
    uint8_t color;      // the cells' color RAM: 9 makes pair cells on a multicolor screen
    uint8_t slot;       // the fill's slot
    uint8_t filledRow;  // a filled character's row
  };
  const TCase cases[] = {{false, 1, 1, 0xFF}, {true, 9, 2, 0xAA}, {true, 1, 3, 0xFF}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "multicolor " << c.multicolor << " color " << int(c.color));
    auto doc = ScreenDocument(
        48, 4, [](int col, int row) { return 48 * (row % 2) + col; }, c.color);
    doc->Multicolor = c.multicolor;
    TScreenSurface screen(*doc);
    // The wall: a pair cell takes it as %11 pairs in columns 4 and 5.
    for (int y = 0; y < screen.Height(); ++y) PaintPoint(screen, 37 * 8 + 4, y, 3, ppNormal, true);
    FloodFill(screen, 0, 0, {.Color = c.slot});
    for (int character : {0, 36, 48, 84})
      EXPECT_EQ(Row(*doc, character, 5), c.filledRow) << character;
    for (int character : {38, 47, 86, 95}) EXPECT_EQ(Row(*doc, character, 5), 0) << character;
  }
}

// A box drawn with the cell color over screen cells: each redraw of the rubber band puts the
// colors of the cells it left back, and a cancel leaves the screen as it was.
TEST(ScreenSurface, FigureRestoresTheCellColorsItPassed) {
  auto doc = ScreenDocument(
      6, 6, [](int col, int row) { return 6 * row + col; }, 14);
  doc->OverrideColor = true;
  doc->PaintColor = 2;
  const TCharScreen before = *doc->Screen;
  TScreenSurface screen(*doc);
  TShapes shapes(screen);
  shapes.BeginBox(0, 0, true, false, {.Size = 1, .Color = 3});
  shapes.UpdateBox(47, 47);
  shapes.UpdateBox(9, 9);  // cells (0..1, 0..1)
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col)
      EXPECT_EQ(int(doc->Screen->At(col, row).Color), col < 2 && row < 2 ? 2 : 14)
          << col << ", " << row;
  shapes.CancelBox();
  EXPECT_EQ(*doc->Screen, before);
  EXPECT_EQ(doc->PackCharset(), TCharsetBytes{});
}

}  // namespace
