/*
 * Checks the area effects by drawing known pixels into a fresh document, applying an effect and
 * comparing the display with expected values worked out by hand. Small point sets serve where
 * single pixels can be followed, and a repeatable pattern serves where the whole area matters.
 * Many comparisons read the entire display, so a pixel that leaks out of the area fails the test
 * as well. Tests of the Modified flag clear it after drawing, since the drawing itself sets it.
 */
#include "editing/Effects.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using TPoints = std::set<std::pair<int, int>>;

// Both corners are inclusive, so this is the 8 x 8 pixels of the top-left cell.
const TPixelArea kChar0{0, 0, 7, 7};

void SetPoints(TCharsetDocument& doc, const TPoints& points) {
  // Bits are only set here, never cleared, so the result equals the point set only on an empty
  // document.
  for (auto [x, y] : points) doc.SetBit(x, y, 1);
}

// Every set display pixel.
TPoints SetPixels(const TCharsetDocument& doc) {
  TPoints out;
  for (int x = 0; x < kDisplayWidth; ++x)
    for (int y = 0; y < kDisplayHeight; ++y)
      if (doc.GetBit(x, y)) out.insert({x, y});
  return out;
}

// A fixed, irregular pattern over an area, the same for every call.
void FillPattern(TCharsetDocument& doc, const TPixelArea& a) {
  // The fixed start value makes two documents filled over the same area identical, which lets a
  // second one serve as the untouched original. The numbers run down each column in turn, so an
  // area of another height gets a different pattern.
  uint32_t v = 12345;
  for (int x = a.Left; x <= a.Right; ++x)
    for (int y = a.Top; y <= a.Bottom; ++y) {
      // The unsigned product wraps, which is well defined. Bit 16 is used because the lowest bits
      // of such a generator repeat after very few steps.
      v = v * 1103515245u + 12345u;
      doc.SetBit(x, y, (v >> 16) & 1);
    }
}

struct TShiftCase {
  int dx, dy;
  bool wrap;
  TPoints expected;
};

// With dx = +1 the pixel at (7, 3) leaves through the right edge: without wrap it is gone, with
// wrap it returns at (0, 3) in the same row.
TEST(EffectsShift, HiresShiftLosesAndWrapBringsBack) {
  // (8, 0) lies outside the area and must never move.
  const TPoints start{{0, 0}, {7, 3}, {2, 7}, {8, 0}};
  const std::vector<TShiftCase> cases = {
      {+1, 0, false, {{1, 0}, {3, 7}, {8, 0}}},
      {+1, 0, true, {{1, 0}, {0, 3}, {3, 7}, {8, 0}}},
      {-1, 0, false, {{6, 3}, {1, 7}, {8, 0}}},
      {-1, 0, true, {{7, 0}, {6, 3}, {1, 7}, {8, 0}}},
      {0, -1, false, {{7, 2}, {2, 6}, {8, 0}}},
      {0, -1, true, {{0, 7}, {7, 2}, {2, 6}, {8, 0}}},
      {0, +1, false, {{0, 1}, {7, 4}, {8, 0}}},
      {0, +1, true, {{0, 1}, {7, 4}, {2, 0}, {8, 0}}},
      {0, 0, true, start},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    TEffects fx;
    SetPoints(doc, start);
    fx.ShiftArea(doc, kChar0, c.dx, c.dy, c.wrap);
    EXPECT_EQ(SetPixels(doc), c.expected) << c.dx << "," << c.dy << " wrap " << c.wrap;
  }
}

// A step of dx is a pair, so +1 moves (0, 2) to (2, 2), while dy still counts single rows. When
// the pair 6..7 wraps to 0..1 its set bit stays the right one, giving (1, 5); wrapping by single
// pixels would change the colors.
TEST(EffectsShift, MulticolorMovesWholePairsKeepingTheirBitOrder) {
  // Pair 0..1 holds %10, pair 6..7 holds %01.
  const TPoints start{{0, 2}, {7, 5}};
  const std::vector<TShiftCase> cases = {
      {+1, 0, false, {{2, 2}}},
      {+1, 0, true, {{2, 2}, {1, 5}}},
      {-1, 0, true, {{6, 2}, {5, 5}}},
      {0, +1, false, {{0, 3}, {7, 6}}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    doc.Multicolor = true;
    TEffects fx;
    SetPoints(doc, start);
    fx.ShiftArea(doc, kChar0, c.dx, c.dy, c.wrap);
    EXPECT_EQ(SetPixels(doc), c.expected) << c.dx << "," << c.dy << " wrap " << c.wrap;
  }
}

TEST(EffectsShift, WorksOnTheDisplayArrangementOfTheViewMode) {
  // In 2x2 the display cell right of character 0 shows character 64.
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  TEffects fx;
  doc.SetBit(7, 0, 1);
  // The area is the whole 16 x 16 block, so column 8 is still inside it and the pixel crosses from
  // one character into another instead of being lost.
  fx.ShiftArea(doc, WorkingAreaPixels(csvm2x2, 0, 0), +1, 0, false);
  EXPECT_EQ(SetPixels(doc), (TPoints{{8, 0}}));
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(0, 16)], 1);  // character 64, stored at cell (0, 2)
}

// The area starts at pixel (16, 8), so a mirror computed from the display edge instead of the
// area's own edges would fail. The check after the first flip is needed because an effect that
// does nothing would also pass the twice-restores check.
TEST(EffectsFlip, TwiceRestoresAndOnceMirrors) {
  for (bool multicolor : {false, true}) {
    TCharsetDocument doc;
    doc.SetViewMode(csvm2x2);
    doc.Multicolor = multicolor;
    TEffects fx;
    const TPixelArea area = WorkingAreaPixels(2, 1, 5, 4);
    FillPattern(doc, area);
    const auto before = doc.PixelPlane;
    fx.FlipAreaHorizontal(doc, area);
    EXPECT_NE(doc.PixelPlane, before);
    fx.FlipAreaHorizontal(doc, area);
    EXPECT_EQ(doc.PixelPlane, before) << "horizontal, multicolor " << multicolor;
    fx.FlipAreaVertical(doc, area);
    EXPECT_NE(doc.PixelPlane, before);
    fx.FlipAreaVertical(doc, area);
    EXPECT_EQ(doc.PixelPlane, before) << "vertical, multicolor " << multicolor;
  }
}

TEST(EffectsFlip, SingleFlipMovesPixelsOrPairs) {
  struct TCase {
    bool multicolor;
    bool horizontal;
    TPoints expected;
  };
  // Start: pixel (0, 1), i.e. hi-res column 0 or the multicolor pair 0..1 holding %10.
  const std::vector<TCase> cases = {
      {false, true, {{7, 1}}},
      {true, true, {{6, 1}}},  // the pair moves to 6..7 and stays %10
      {false, false, {{0, 6}}},
      {true, false, {{0, 6}}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    doc.Multicolor = c.multicolor;
    TEffects fx;
    doc.SetBit(0, 1, 1);
    if (c.horizontal) {
      fx.FlipAreaHorizontal(doc, kChar0);
    } else {
      fx.FlipAreaVertical(doc, kChar0);
    }
    EXPECT_EQ(SetPixels(doc), c.expected) << c.multicolor << c.horizontal;
  }
}

// The points mirror onto each other: column 0 with 7 and column 3 with 4. The flip therefore
// writes back the same bits, and SetBit must not count that as a change.
TEST(EffectsFlip, SymmetricContentLeavesModifiedClear) {
  TCharsetDocument doc;
  TEffects fx;
  SetPoints(doc, {{0, 0}, {7, 0}, {3, 4}, {4, 4}});
  doc.ClearModified();
  fx.FlipAreaHorizontal(doc, kChar0);
  EXPECT_FALSE(doc.Modified());
}

TEST(EffectsRotate, NinetyDegreesTakesItsSourceOneColumnShort) {
  TCharsetDocument doc;
  TEffects fx;
  FillPattern(doc, kChar0);
  TCharsetDocument original;
  FillPattern(original, kChar0);

  fx.RotateArea(doc, kChar0, 90);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      // The center is 3.0 on both axes, so destination (x, y) reads source (y, 6 - x). Column 7
      // would need source row -1, which lies outside the area, and stays empty.
      const int expected = x <= 6 ? original.GetBit(y, 6 - x) : 0;
      EXPECT_EQ(doc.GetBit(x, y), expected) << x << "," << y;
    }

  TCharsetDocument left;
  FillPattern(left, kChar0);
  fx.RotateArea(left, kChar0, -90);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      // Turning the other way reads source (6 - y, x), so now row 7 is the one without a source.
      const int expected = y <= 6 ? original.GetBit(6 - y, x) : 0;
      EXPECT_EQ(left.GetBit(x, y), expected) << x << "," << y;
    }
}

// Each turn leaves column 7 empty, and the next one carries that gap into row 7. Columns and rows
// 0..6 turn onto themselves around 3.0, so the loss does not grow beyond these two edges.
TEST(EffectsRotate, FourQuarterTurnsDoNotRestore) {
  TCharsetDocument doc;
  TEffects fx;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) doc.SetBit(x, y, 1);
  const auto before = doc.PixelPlane;
  for (int i = 0; i < 4; ++i) fx.RotateArea(doc, kChar0, 90);
  EXPECT_NE(doc.PixelPlane, before);
  EXPECT_EQ(doc.GetBit(7, 3), 0);
}

TEST(EffectsRotate, FortyFiveDegreesTurnsARowIntoTheFallingDiagonal) {
  TCharsetDocument doc;
  TEffects fx;
  for (int x = 0; x < 8; ++x) doc.SetBit(x, 3, 1);
  fx.RotateArea(doc, kChar0, 45);
  // Only destinations with equal x and y round to source row 3. Along that diagonal the source
  // column is 3 + 1.414 * (x - 3): x = 1 gives 0.17 and x = 6 gives 7.24, both inside, while x = 0
  // and x = 7 round to -1 and 9 and stay empty.
  EXPECT_EQ(SetPixels(doc), (TPoints{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
}

TEST(EffectsRotate, MulticolorTurnsPairsAsUnits) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  TEffects fx;
  doc.SetBit(4, 2, 1);  // pair 4..5 of row 2 holds %10
  fx.RotateArea(doc, kChar0, 90);
  // Source columns are rounded down to even, so destination rows 4 and 5 both read the pair 4..5.
  // The source row is 6 - x, which is 2 at x = 4, so one pair becomes two rows of the same pair.
  EXPECT_EQ(SetPixels(doc), (TPoints{{4, 4}, {4, 5}}));
}

TEST(EffectsRotate, ZeroDegreesChangesNothing) {
  TCharsetDocument doc;
  TEffects fx;
  FillPattern(doc, kChar0);
  const auto before = doc.PixelPlane;
  doc.ClearModified();
  fx.RotateArea(doc, kChar0, 0);
  EXPECT_EQ(doc.PixelPlane, before);
  EXPECT_FALSE(doc.Modified());
}

// With the upper-left origin the fixed point is -0.5, so doubling reads 0.5 * x - 0.25: columns 0
// and 1 give -0.25 and 0.25, both source 0, and column 2 gives 0.75, source 1. Halving reads 2 * x
// + 0.5, which passes the right edge from column 4 on.
TEST(EffectsScale, SourcesPerOriginAndAxis) {
  struct TCase {
    bool upperLeft, scaleX, scaleY;
    double factor;
    std::vector<int> source;  // source column (or row) of destination 0..7, -1 for background
  };
  const std::vector<TCase> cases = {
      {true, true, true, 2.0, {0, 0, 1, 1, 2, 2, 3, 3}},
      // Center 3.0: 1.5, 2.5, 3.5 and 4.5 round to the even neighbour.
      {false, true, true, 2.0, {2, 2, 2, 3, 4, 4, 4, 5}},
      {true, true, false, 2.0, {0, 0, 1, 1, 2, 2, 3, 3}},
      {true, false, true, 2.0, {0, 0, 1, 1, 2, 2, 3, 3}},
      // Halving: 0.5, 2.5, 4.5 and 6.5 round down to even.
      {true, true, true, 0.5, {0, 2, 4, 6, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc, original;
    TEffects fx;
    FillPattern(doc, kChar0);
    FillPattern(original, kChar0);
    fx.ScaleArea(doc, kChar0, c.upperLeft, c.scaleX, c.scaleY, c.factor);
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        // An axis that is not scaled maps each position to itself; a destination is background as
        // soon as either axis has no source.
        const int sx = c.scaleX ? c.source[x] : x, sy = c.scaleY ? c.source[y] : y;
        const int expected = (sx < 0 || sy < 0) ? 0 : original.GetBit(sx, sy);
        ASSERT_EQ(doc.GetBit(x, y), expected)
            << x << "," << y << " upperLeft " << c.upperLeft << " factor " << c.factor;
      }
  }
}

TEST(EffectsScale, NoAxisDoesNothing) {
  TCharsetDocument doc;
  TEffects fx;
  FillPattern(doc, kChar0);
  const auto before = doc.PixelPlane;
  fx.ScaleArea(doc, kChar0, true, false, false, 2.0);
  EXPECT_EQ(doc.PixelPlane, before);
}

// The points move together as one group, by the free space around their common bounds. Columns
// 3..6 leave three free on the left and one on the right, so left moves by -3, right by +1 and
// center by (1 - 3) / 2 = -1.
TEST(EffectsJustify, HiresBothDirections) {
  const TPoints start{{3, 1}, {5, 4}, {6, 6}};
  struct TCase {
    bool horizontal;
    int where;
    TPoints expected;
  };
  const std::vector<TCase> cases = {
      {true, -1, {{0, 1}, {2, 4}, {3, 6}}},
      {true, +1, {{4, 1}, {6, 4}, {7, 6}}},
      {true, 0, {{2, 1}, {4, 4}, {5, 6}}},  // (1 - 3) div 2 = -1
      {false, -1, {{3, 0}, {5, 3}, {6, 5}}},
      {false, +1, {{3, 2}, {5, 5}, {6, 7}}},
      {false, 0, start},  // gaps 1 and 1
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    TEffects fx;
    SetPoints(doc, start);
    fx.JustifyArea(doc, kChar0, c.horizontal, c.where);
    EXPECT_EQ(SetPixels(doc), c.expected) << c.horizontal << " " << c.where;
  }
}

// Gaps are measured in pairs although only the right bit of the pair is set. Counting pixels would
// find three free columns on the left and move the bit to column 0, turning %01 into %10.
TEST(EffectsJustify, MulticolorCountsPairs) {
  // A %01 pair at x = 2..3: one empty pair on the left, two on the right.
  for (auto [where, expected] :
       std::vector<std::pair<int, TPoints>>{{-1, {{1, 0}}}, {+1, {{7, 0}}}}) {
    TCharsetDocument doc;
    doc.Multicolor = true;
    TEffects fx;
    doc.SetBit(3, 0, 1);
    fx.JustifyArea(doc, kChar0, true, where);
    EXPECT_EQ(SetPixels(doc), expected) << where;
  }
}

// Without a set pixel there are no bounds to measure gaps from, so every direction has to leave
// the document alone. The pixel at x = 9 shows that the search for bounds does not look past the
// area.
TEST(EffectsJustify, EmptyAreaStaysUnmodified) {
  for (bool horizontal : {true, false})
    for (int where : {-1, 0, 1}) {
      TCharsetDocument doc;
      TEffects fx;
      doc.SetBit(9, 3, 1);  // outside the area
      doc.ClearModified();
      fx.JustifyArea(doc, kChar0, horizontal, where);
      EXPECT_FALSE(doc.Modified());
      EXPECT_EQ(SetPixels(doc), (TPoints{{9, 3}}));
    }
}

TEST(EffectsInvert, MulticolorSwapsD022AndD023Pairs) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  TEffects fx;
  doc.SetBit(1, 0, 1);  // pair 0..1 = %01
  fx.InvertArea(doc, kChar0);
  // Inverting both bits of a pair exchanges %01 with %10 and %00 with %11.
  EXPECT_EQ(doc.GetBit(0, 0) * 2 + doc.GetBit(1, 0), 2);  // %10
  EXPECT_EQ(doc.GetBit(2, 0) * 2 + doc.GetBit(3, 0), 3);  // %00 became %11
  EXPECT_EQ(doc.GetBit(8, 0), 0);
}

TEST(EffectsClear, ClearsOnlyTheArea) {
  TCharsetDocument doc;
  TEffects fx;
  FillPattern(doc, {0, 0, 15, 7});
  fx.ClearArea(doc, kChar0);
  for (auto [x, y] : SetPixels(doc)) EXPECT_GE(x, 8);
  // Without this check the loop above would also pass if the whole display had been cleared.
  EXPECT_FALSE(SetPixels(doc).empty());
}

// In multicolor a %11 pair takes its color from color RAM, so slot 3 is the one that needs the
// paint color stored with the pixels. Slot 2 writes %10 pairs and leaves color RAM at 1, as do
// both hi-res cases even with OverrideColor on.
TEST(EffectsFill, OverrideColorWritesColorRamOnlyInMulticolor) {
  struct TCase {
    bool multicolor;
    uint8_t slot;
    std::vector<int> rowPixels;  // pixels 0..7 of every row afterwards
    bool colorRamWritten;
  };
  const std::vector<TCase> cases = {
      {false, 3, {1, 1, 1, 1, 1, 1, 1, 1}, false},
      {false, 2, {0, 0, 0, 0, 0, 0, 0, 0}, false},
      {true, 3, {1, 1, 1, 1, 1, 1, 1, 1}, true},
      {true, 2, {1, 0, 1, 0, 1, 0, 1, 0}, false},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    doc.Multicolor = c.multicolor;
    doc.OverrideColor = true;
    doc.PaintColor = 7;
    doc.FillColorRAM(1);
    TEffects fx;
    const TPixelArea area = WorkingAreaPixels(csvm2x1, 0, 0);  // cells (0, 0) and (1, 0)
    fx.FillArea(doc, area, c.slot);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(doc.GetBit(x, y), c.rowPixels[x % 8]) << x << "," << y;
    const int inside = c.colorRamWritten ? 7 : 1;
    EXPECT_EQ(doc.ColorRAM[CellIndex(0, 0)], inside);
    EXPECT_EQ(doc.ColorRAM[CellIndex(1, 0)], inside);
    // The cell just right of the area must keep both its color and its pixels.
    EXPECT_EQ(doc.ColorRAM[CellIndex(2, 0)], 1);
    EXPECT_EQ(doc.GetBit(16, 0), 0);
  }
}

// The picture is drawn over after the backup is taken, so an effect that used the backup plane as
// its work space would leave other contents there. One TEffects object runs all six effects in a
// row, which also reuses its scratch plane.
TEST(EffectsScratch, MovingEffectsLeaveTheBackupPlaneAlone) {
  TCharsetDocument doc;
  TEffects fx;
  FillPattern(doc, {0, 0, 31, 15});
  doc.SaveBackup();
  FillPattern(doc, {0, 0, 7, 7});
  doc.SetBit(2, 2, 1);
  const auto backup = doc.BackupPlane;
  const TPixelArea area{0, 0, 31, 15};
  fx.ShiftArea(doc, area, 1, 0, true);
  fx.FlipAreaHorizontal(doc, area);
  fx.FlipAreaVertical(doc, area);
  fx.RotateArea(doc, area, 30);
  fx.ScaleArea(doc, area, false, true, true, 1.5);
  fx.JustifyArea(doc, area, true, 1);
  EXPECT_EQ(doc.BackupPlane, backup);
}

// The selection's corners come in mixed order: columns 3 and 1 give 1..3, which is pixels 8..31,
// and rows 2..4 give 16..39. For a focus block the mode sets the size, so 1x2 is 8 pixels wide and
// 16 high.
TEST(EffectsArea, SelectionAndFocusBlock) {
  EXPECT_EQ(WorkingAreaPixels(3, 2, 1, 4), (TPixelArea{8, 16, 31, 39}));
  EXPECT_EQ(WorkingAreaPixels(csvm1x1, 4, 3), (TPixelArea{32, 24, 39, 31}));
  EXPECT_EQ(WorkingAreaPixels(csvm2x2, 4, 2), (TPixelArea{32, 16, 47, 31}));
  EXPECT_EQ(WorkingAreaPixels(csvm1x2, 4, 2), (TPixelArea{32, 16, 39, 31}));
}

}  // namespace
