/*
 * Checks the color each character pixel gets in hi-res, in multicolor, under the C64 color RAM
 * rule and with line-based colors, by literal tables and by the VIC-II model. The first suite goes
 * through Shown, which turns a look, a color RAM value and a row byte into eight colors and makes
 * the three ways of reading them agree. The second suite asks DisplayColor about a whole document
 * instead. Its tests change one document step by step, so later expectations rest on the settings
 * made before them.
 */
#include "render/CellLook.h"

#include <gtest/gtest.h>

#include <array>

#include "testing/VicModel.h"

namespace {

using TRow = std::array<uint8_t, 8>;

// The pixel bits of one character row byte, leftmost first, as the set's bytes hold them.
auto BitsOf(uint8_t row) {
  // The shift brings bit 7 - i down to bit 0 before the mask, so for 0b10100001 the indexes 0, 2
  // and 7 give 1. The row is captured by value, so the returned function can outlive this call.
  return [row](int i) { return uint8_t(row >> (7 - i) & 1); };
}

// The row's colors three ways: all 8 at once, pixel by pixel, and for a pair cell pair by pair.
// All three must agree; the first is returned.
TRow Shown(const TCellLook& look, uint8_t ram, int dy, uint8_t row) {
  uint8_t rowSlots[3];
  // The three shared colors are resolved for this pixel row first, since line-based colors depend
  // on dy; the cell's own color RAM value joins them in the next step.
  RowSlotColors(look, dy, rowSlots);
  const TCellRowColors c = CellRowColors(look, rowSlots, ram);
  TRow all{};
  CellRowPixels(c, BitsOf(row), all.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CellRowPixel(c, BitsOf(row), i), all[i]) << i;
  // Pair i covers pixels 2 * i and 2 * i + 1. Only cells shown as pairs can be read this way; in a
  // hi-res cell the two pixels may differ.
  if (c.Pairs) {
    uint8_t pairs[4];
    CellRowPairs(c, BitsOf(row), pairs);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pairs[i], all[2 * i]) << i;
  }
  return all;
}

TEST(CellLook, EachKindOfCellRowShowsItsColors) {
  TLineColors lines{};
  // The slots lie 5 apart, so the first three differ on every row. Row 17 gives 1, 6 and 11 (17,
  // 22 and 27 modulo 16), the colors the line-based multicolor case expects.
  for (int slot = 0; slot < kLineColorSlots; ++slot)
    for (int dy = 0; dy < kDisplayHeight; ++dy) lines[slot][dy] = uint8_t((5 * slot + dy) % 16);
  // Bit pairs 00, 01 and 10 take the shared colors 6, 7 and 8, and 11 takes the color RAM. Under
  // the rule a value with bit 3 set shows only its low three bits, so 13 gives 5, while 5 itself
  // makes the cell hi-res.
  struct {
    const char* name;
    bool multicolor, rule, lineBased;
    uint8_t ram;
    int dy;
    uint8_t row;
    TRow colors;
  } cases[] = {
      // clang-format off
      {"hi-res", false, false, false, 9, 0, 0b10100001, {9, 6, 9, 6, 6, 6, 6, 9}},
      {"hi-res, the rule changes nothing", false, true, false, 13, 5, 0b01100000,
       {6, 13, 13, 6, 6, 6, 6, 6}},
      {"multicolor, all four pairs", true, false, false, 9, 3, 0b00011011,
       {6, 6, 7, 7, 8, 8, 9, 9}},
      {"multicolor, bit 3 clear still pairs", true, false, false, 5, 3, 0b11100100,
       {5, 5, 8, 8, 7, 7, 6, 6}},
      {"rule, bit 3 set: pairs in three bits", true, true, false, 13, 7, 0b11100100,
       {5, 5, 8, 8, 7, 7, 6, 6}},
      {"rule, bit 3 clear: hi-res", true, true, false, 5, 7, 0b11100100,
       {5, 5, 5, 6, 6, 5, 6, 6}},
      {"rule, high nibble kept by a hi-res cell", true, true, false, 0xF0, 1, 0b10000001,
       {0xF0, 6, 6, 6, 6, 6, 6, 0xF0}},
      {"line-based multicolor", true, false, true, 2, 17, 0b00011011, {1, 1, 6, 6, 11, 11, 2, 2}},
      {"line-based rule hi-res cell", true, true, true, 3, 63, 0b00000011,
       {15, 15, 15, 15, 15, 15, 3, 3}},
      {"line-based hi-res", false, false, true, 4, 40, 0b10000000, {4, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The look takes lineBased before rule, the other way round from the table above. The line
    // colors are passed in every case, so the cases without line-based color also prove that they
    // are ignored: row 0 would have background 0, not 6.
    const TCellLook look{k.multicolor, k.lineBased, k.rule, {6, 7, 8}, &lines};
    EXPECT_EQ(Shown(look, k.ram, k.dy, k.row), k.colors);
    // This holds the table's own expected colors against the model, in the only cases here where
    // both follow the same rule.
    if (k.multicolor && k.rule && !k.lineBased) {
      for (int i = 0; i < 8; ++i) EXPECT_EQ(k.colors[i], VicPixel(k.row, k.ram, {6, 7, 8}, i));
    }
  }
}

TEST(CellLook, EveryRowAndColorValueShowsAsTheVicShowsIt) {
  const std::array<uint8_t, 3> shared = {0, 10, 7};
  // No line colors are needed here, as lineBased is false in both looks.
  const TCellLook rule{true, false, true, {0, 10, 7}, nullptr};
  const TCellLook hires{false, false, false, {0, 10, 7}, nullptr};
  int wrong = 0;
  for (int ram = 0; ram < 256; ++ram)
    for (int row = 0; row < 256; ++row) {
      const TRow byRule = Shown(rule, uint8_t(ram), 0, uint8_t(row));
      const TRow byHires = Shown(hires, uint8_t(ram), 0, uint8_t(row));
      for (int i = 0; i < 8; ++i) {
        // Mismatches are added up over all 65,536 pairs of color value and row byte, and checked
        // once at the end.
        wrong += byRule[i] != VicPixel(uint8_t(row), uint8_t(ram), shared, i);
        // A hi-res set shows every cell as the VIC shows a hi-res cell, bit 3 and all.
        const uint8_t set = row >> (7 - i) & 1;
        wrong += byHires[i] != (set ? ram : shared[0]);
        // With bit 3 set the model shows pairs, so only the other values can be compared with a
        // hi-res look.
        if (!(ram & 8)) wrong += byHires[i] != VicPixel(uint8_t(row), uint8_t(ram), shared, i);
      }
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace

TEST(CellLookDocument, DisplayColorInHiresMulticolorAndLineBasedColor) {
  TCharsetDocument doc;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 7;
  doc.GlobalColor2 = 8;
  // Cell (1, 0) covers pixels 8 to 15 of the top rows, the ones set and read below.
  doc.ColorRAM[CellIndex(1, 0)] = 9;
  doc.SetBit(8, 0, 1);                 // pair (8,9) = %10 -> slot 2
  doc.SetBit(11, 0, 1);                // pair (10,11) = %01 -> slot 1
  doc.SetBit(12, 0, 1);
  doc.SetBit(13, 0, 1);                // pair (12,13) = %11 -> color RAM
  EXPECT_EQ(DisplayColor(doc, 8, 0), 9);
  EXPECT_EQ(DisplayColor(doc, 9, 0), 6);

  // The same bits are now read in pairs: pixel 9 is clear and was background, but as the right
  // half of %10 it takes slot 2's color.
  doc.Multicolor = true;
  struct { int dx; uint8_t color; } cases[] = {{8, 8}, {9, 8}, {10, 7}, {11, 7}, {12, 9}, {13, 9}, {14, 6}};
  for (auto c : cases) EXPECT_EQ(DisplayColor(doc, c.dx, 0), c.color) << c.dx;

  // Line colors replace the three shared colors on row 0, while pair %11 still shows the color
  // RAM's 9.
  doc.LineBasedColor = true;
  doc.LineColors[0][0] = 10;
  doc.LineColors[1][0] = 11;
  doc.LineColors[2][0] = 12;
  EXPECT_EQ(DisplayColor(doc, 8, 0), 12);
  EXPECT_EQ(DisplayColor(doc, 10, 0), 11);
  EXPECT_EQ(DisplayColor(doc, 14, 0), 10);
  EXPECT_EQ(DisplayColor(doc, 12, 0), 9);
  doc.GlobalBackgroundColor = 1;  // hidden by the line colors
  EXPECT_EQ(DisplayColor(doc, 14, 0), 10);
}

TEST(CellLookDocument, C64ColorRuleShowsEachCellAsTheVicDoesInEveryViewMode) {
  TCharsetDocument doc;
  doc.GlobalBackgroundColor = 0;
  doc.GlobalColor1 = 10;
  doc.GlobalColor2 = 7;
  TCharsetBytes bytes;
  // Without the second term the bytes would repeat every 256, which is 32 characters. It adds 11
  // per character, so the next such block is shifted by 352, or 96 in a byte.
  for (int i = 0; i < kCharsetSize; ++i) bytes[i] = uint8_t(i * 37 + (i >> 3) * 11);
  doc.UnpackCharset(bytes);
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i * 5);  // both kinds, all values
  doc.Multicolor = true;
  doc.C64ColorRule = true;
  for (TCharsetViewMode mode : {csvm1x1, csvm1x2, csvm2x1, csvm2x2}) {
    // Each mode is compared with the same `bytes`, so changing the view must leave the characters'
    // data as it was unpacked.
    doc.SetViewMode(mode);
    int wrong = 0;
    for (int dy = 0; dy < kDisplayHeight; ++dy)
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        wrong += DisplayColor(doc, dx, dy) != VicDisplayPixel(bytes, doc.ColorRAM, mode, {0, 10, 7}, dx, dy);
    EXPECT_EQ(wrong, 0) << "view mode " << int(mode);
  }
  // Pairs need multicolor, and under the rule also bit 3 of the color value. 0xF0 has bit 3 clear,
  // so its high nibble does not make it a pair cell.
  struct {
    bool multicolor, rule;
    uint8_t ram;
    bool pairs;
  } kinds[] = {{true, true, 7, false}, {true, true, 8, true}, {true, false, 7, true},
               {false, true, 15, false}, {true, true, 0xF0, false}};
  for (const auto& k : kinds) {
    doc.Multicolor = k.multicolor;
    doc.C64ColorRule = k.rule;
    doc.ColorRAM[CellIndex(3, 2)] = k.ram;
    // Pixel (29, 17) lies inside cell (3, 2), away from its corner, so the lookup has to round
    // down to the cell.
    EXPECT_EQ(CellIsMulticolor(doc, 3 * 8 + 5, 2 * 8 + 1), k.pairs) << int(k.ram);
  }
  // Without multicolor the rule changes nothing: a set pixel shows the whole color RAM value.
  doc.SetViewMode(csvm1x1);
  doc.Multicolor = false;
  doc.C64ColorRule = true;
  // Bit 3 is set in 13, so under multicolor the rule would show 5 here.
  doc.ColorRAM[CellIndex(0, 0)] = 13;
  doc.SetBit(0, 0, 1);
  EXPECT_EQ(DisplayColor(doc, 0, 0), 13);
}

