/*
 * Checks painting into a charset document, from one pixel up to stamps, lines, freehand strokes
 * and spray, and reading a color back. The pixel tests build a fresh document, paint, then compare
 * the set pixels, the colors or the modified flag with values worked out by hand. Priorities other
 * than ppNormal decide by the reference plane, not by the pixel now shown, so the order of SetBit,
 * SaveReference and the paint call matters throughout. The last group repeats the painting with
 * hi-res and multicolor cells mixed in one document.
 */
#include "editing/Painting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "render/CellLook.h"

namespace {

using TPoints = std::set<std::pair<int, int>>;

// Each call gives a separate document, so pixels, colors and the modified flag of one table row
// cannot leak into the next.
std::unique_ptr<TCharsetDocument> NewDoc(bool multicolor = false) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->Multicolor = multicolor;
  return doc;
}

// Every display pixel that is set.
TPoints SetPixels(const TCharsetDocument& doc) {
  // The set is ordered by x first, so begin() is a leftmost pixel and rbegin() a rightmost one;
  // the size eight test relies on that.
  TPoints points;
  for (int x = 0; x < kDisplayWidth; ++x)
    for (int y = 0; y < kDisplayHeight; ++y)
      if (doc.GetBit(x, y)) points.insert({x, y});
  return points;
}

// Moves a footprint given relative to its center onto the stamped position: {-2, 0} shifted by
// (10, 10) becomes {8, 10}.
TPoints Shift(TPoints points, int ox, int oy) {
  TPoints out;
  for (auto [x, y] : points) out.insert({x + ox, y + oy});
  return out;
}

// Only bit 0 of the slot counts in hi-res: slot 2 (%10) clears and slot 3 (%11) sets. Each row
// starts from the opposite pixel, so a call that wrote nothing would fail.
TEST(PaintBit, HiResNormalWritesTheSlotsLowBit) {
  struct {
    uint8_t slot, before, after;
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 0}, {3, 0, 1}};
  for (const auto& c : cases) {
    auto doc = NewDoc();
    doc->SetBit(7, 9, c.before);
    // Cleared after the setup, so a set flag below can come only from PaintPoint.
    doc->ClearModified();
    PaintPoint(*doc, 7, 9, c.slot, ppNormal, true);
    EXPECT_EQ(doc->GetBit(7, 9), c.after) << "slot " << int(c.slot);
    EXPECT_TRUE(doc->Modified());
  }
}

// ppBackground writes where the reference is 0, ppForeground where it is 1, and ppXOR writes
// reference ^ value. In the last row the pixel is 0 but the reference 1, so XOR with 0 gives 1:
// the result comes from the reference, not from the pixel.
TEST(PaintBit, HiResPrioritiesCompareAgainstTheReference) {
  struct {
    TPaintPriority priority;
    uint8_t ref, pixel, value, expected;
  } cases[] = {
      {ppBackground, 0, 0, 1, 1}, {ppBackground, 1, 0, 1, 0}, {ppBackground, 0, 1, 0, 0},
      {ppForeground, 0, 0, 1, 0}, {ppForeground, 1, 0, 1, 1}, {ppForeground, 1, 1, 0, 0},
      {ppXOR, 1, 1, 1, 0},        {ppXOR, 0, 0, 1, 1},        {ppXOR, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    auto doc = NewDoc();
    doc->SetBit(3, 3, c.ref);
    // Saved between the two SetBit calls so that reference and pixel can differ.
    doc->SaveReference();
    doc->SetBit(3, 3, c.pixel);
    PaintBit(*doc, 3, 3, c.priority, c.value);
    EXPECT_EQ(doc->GetBit(3, 3), c.expected)
        << PaintPriorityName(c.priority) << " ref " << int(c.ref) << " value " << int(c.value);
  }
}

TEST(PaintBit, XorTwiceBeforeTheReferenceIsRenewedStaysCleared) {
  auto doc = NewDoc();
  doc->SetBit(20, 5, 1);
  doc->SaveReference();
  PaintPoint(*doc, 20, 5, 3, ppXOR, true);
  EXPECT_EQ(doc->GetBit(20, 5), 0);
  // The reference still holds 1, so this computes 1 ^ 1 = 0 again instead of flipping the pixel
  // back.
  PaintPoint(*doc, 20, 5, 3, ppXOR, true);
  EXPECT_EQ(doc->GetBit(20, 5), 0);
  doc->SaveReference();  // a new segment compares with the cleared pixel
  PaintPoint(*doc, 20, 5, 3, ppXOR, true);
  EXPECT_EQ(doc->GetBit(20, 5), 1);
}

// The priority judges the pair as one value. With reference %01, ppBackground keeps the whole pair
// although its left pixel is 0; deciding pixel by pixel would give %11. XOR works on both bits: 1
// ^ 3 = 2.
TEST(PaintBit, MulticolorPairsTakeTheSlotsTwoBits) {
  struct {
    TPaintPriority priority;
    uint8_t ref, value, expected;  // pair values, left pixel = high bit
  } cases[] = {
      {ppNormal, 3, 2, 2},     {ppBackground, 1, 3, 1}, {ppBackground, 0, 2, 2},
      {ppForeground, 0, 3, 0}, {ppForeground, 2, 1, 1}, {ppXOR, 1, 3, 2},
      {ppXOR, 3, 3, 0},
  };
  for (const auto& c : cases) {
    auto doc = NewDoc(true);
    // Splits the pair value over two pixels: 2 (%10) sets x = 4 and clears x = 5.
    doc->SetBit(4, 1, c.ref >> 1);
    doc->SetBit(5, 1, c.ref & 1);
    doc->SaveReference();
    PaintPoint(*doc, 5, 1, c.value, c.priority, true);  // odd x paints the pair 4..5
    EXPECT_EQ(PickColor(*doc, 4, 1), c.expected)
        << PaintPriorityName(c.priority) << " ref " << int(c.ref) << " value " << int(c.value);
    EXPECT_EQ(doc->GetBit(3, 1) + doc->GetBit(6, 1), 0) << "neighbors untouched";
  }
}

// The flag follows the write, not a difference in the pixel: writing 0 over 0 counts, a write held
// back by the priority does not.
TEST(PaintBit, EveryWriteMarksModifiedAndSkippedWritesDoNot) {
  auto doc = NewDoc();
  PaintBit(*doc, 0, 0, ppNormal, 0);  // written, though the pixel stays 0
  EXPECT_TRUE(doc->Modified());

  doc = NewDoc();
  doc->SetBit(1, 1, 1);
  doc->SaveReference();
  doc->ClearModified();
  PaintBit(*doc, 1, 1, ppBackground, 0);  // the priority writes nothing
  EXPECT_FALSE(doc->Modified());
}

TEST(PaintPoint, PointsOffTheDisplayChangeNothing) {
  // Columns 0..255 and rows 0..63 are inside, so the last two points are the first column and the
  // first row past the edge.
  const std::pair<int, int> points[] = {{300, 5}, {5, -1}, {-1, 5}, {256, 0}, {0, 64}};
  for (auto [x, y] : points) {
    auto doc = NewDoc();
    // With the override on, the color path has to respect the range too.
    doc->OverrideColor = true;
    PaintPoint(*doc, x, y, 3, ppNormal, true);
    EXPECT_TRUE(SetPixels(*doc).empty()) << x << "," << y;
    EXPECT_EQ(doc->ColorRAM, TColorRAM{}) << x << "," << y;
    EXPECT_FALSE(doc->Modified()) << x << "," << y;
  }
}

TEST(PaintPoint, OverrideColorPaintsTheCellEvenWhenThePixelIsKept) {
  auto doc = NewDoc();
  doc->OverrideColor = true;
  doc->PaintColor = 7;
  doc->SaveReference();
  PaintPoint(*doc, 17, 9, 3, ppForeground, true);  // reference empty: the pixel stays
  EXPECT_EQ(doc->GetBit(17, 9), 0);
  // Cells are 8 by 8 pixels: (17, 9) lies in cell (17 / 8, 9 / 8) = (2, 1). The cell above it must
  // keep its color.
  EXPECT_EQ(doc->ColorRAM[CellIndex(2, 1)], 7);
  EXPECT_TRUE(doc->Modified());  // the stored color changed
  EXPECT_EQ(doc->ColorRAM[CellIndex(2, 0)], 0);

  // PaintColor is still 7, so a color written in spite of the switch would show up as 7 in cell
  // (3, 3).
  doc->OverrideColor = false;
  PaintPoint(*doc, 30, 30, 3, ppNormal, true);
  EXPECT_EQ(doc->ColorRAM[CellIndex(3, 3)], 0);
}

// With the last argument false no pixel is touched. Slots 0..2 write the line color of row y in
// the table of the same number and ignore x, so even x = 300 or -40 works. Slot 3 writes the color
// RAM cell that holds the point.
TEST(PaintPoint, ColorOnlyPaintingWritesLineColorsAndColorRam) {
  struct {
    int x, y;
    uint8_t slot;
    int table, row;  // line color written; table -1: the color RAM cell (row = cell index)
  } cases[] = {
      {5, 10, 0, 0, 10}, {5, 10, 1, 1, 10},   {5, 10, 2, 2, 10},
      {300, 5, 0, 0, 5}, {-40, 63, 2, 2, 63}, {17, 9, 3, -1, CellIndex(2, 1)},
  };
  for (const auto& c : cases) {
    auto doc = NewDoc();
    // Four different colors, so that a color taken from the wrong slot is noticed.
    doc->GlobalBackgroundColor = 11;
    doc->GlobalColor1 = 12;
    doc->GlobalColor2 = 13;
    doc->PaintColor = 14;
    PaintPoint(*doc, c.x, c.y, c.slot, ppXOR, false);  // the priority plays no part
    const uint8_t expected = doc->SlotColor(c.slot);
    if (c.table >= 0) {
      EXPECT_EQ(doc->LineColors[c.table][c.row], expected) << "slot " << int(c.slot);
    } else {
      EXPECT_EQ(doc->ColorRAM[c.row], expected);
    }
    EXPECT_TRUE(SetPixels(*doc).empty());
    // The file keeps these colors, so changing one must count as a change to the document.
    EXPECT_TRUE(doc->Modified()) << "slot " << int(c.slot);
  }
}

// Slots 0 and 1 fail here on y alone, slot 3 on x, since a color RAM cell needs a column on the
// display. Slot 4 has no color to write to.
TEST(PaintPoint, ColorOnlyPaintingOutOfRangeOrUnchangedLeavesModified) {
  const struct {
    int x, y;
    uint8_t slot;
  } cases[] = {{5, 64, 1}, {5, -1, 0}, {256, 5, 3}, {-1, 5, 3}, {5, 10, 4}};
  for (const auto& c : cases) {
    auto doc = NewDoc();
    doc->GlobalColor1 = 12;
    doc->PaintColor = 14;
    PaintPoint(*doc, c.x, c.y, c.slot, ppNormal, false);
    EXPECT_EQ(doc->ColorRAM, TColorRAM{});
    EXPECT_EQ(doc->LineColors, TLineColors{});
    EXPECT_FALSE(doc->Modified()) << c.x << "," << c.y;
  }
  auto doc = NewDoc();
  // The line already holds the color slot 1 would write, and for color-only painting an equal
  // value is no change, unlike a pixel write.
  doc->LineColors[1][10] = doc->GlobalColor1;
  PaintPoint(*doc, 5, 10, 1, ppNormal, false);  // already that color
  EXPECT_FALSE(doc->Modified());
}

// A brush of size n reaches n - 1 from its center, here 2. The round one keeps the points with dx
// * dx + dy * dy <= 4: (1, 1) gives 2 and is in, (2, 1) gives 5 and is out, which leaves 13
// points.
TEST(StampBrush, FootprintsOfSizeThree) {
  struct {
    TBrushShape shape;
    TPoints points;  // relative to the center
  } cases[] = {
      {bsRound,
       {{-2, 0},
        {-1, -1},
        {-1, 0},
        {-1, 1},
        {0, -2},
        {0, -1},
        {0, 0},
        {0, 1},
        {0, 2},
        {1, -1},
        {1, 0},
        {1, 1},
        {2, 0}}},
      {bsLeftSlash, {{-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}}},
      {bsRightSlash, {{-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -2}}},
      {bsHorizontalLine, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}},
      {bsVerticalLine, {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
  };
  for (const auto& c : cases) {
    auto doc = NewDoc();
    StampBrush(*doc, 10, 10, {.Size = 3, .Shape = c.shape, .Color = 1});
    EXPECT_EQ(SetPixels(*doc), Shift(c.points, 10, 10)) << BrushShapeName(c.shape);
  }
  auto doc = NewDoc();
  StampBrush(*doc, 10, 10, {.Size = 3, .Shape = bsSquare, .Color = 1});
  // The full square has 5 * 5 = 25 points, built by loops instead of being listed.
  TPoints square;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) square.insert({10 + dx, 10 + dy});
  EXPECT_EQ(SetPixels(*doc), square);
}

// At size 1 the reach is 0, so the center is painted whatever the shape, even for the value 6,
// which names no shape. From size 3 on the shape decides, and 6 paints nothing.
TEST(StampBrush, SizeOnePaintsOnePointAndUnknownShapesNothing) {
  for (int shape = 0; shape <= 6; ++shape) {
    auto doc = NewDoc();
    StampBrush(*doc, 40, 20, {.Size = 1, .Shape = TBrushShape(shape), .Color = 1});
    EXPECT_EQ(SetPixels(*doc), (TPoints{{40, 20}})) << "shape " << shape;
  }
  auto doc = NewDoc();
  StampBrush(*doc, 40, 20, {.Size = 3, .Shape = TBrushShape(6), .Color = 1});
  EXPECT_TRUE(SetPixels(*doc).empty());
  EXPECT_FALSE(doc->Modified());
}

TEST(StampBrush, SizeEightRoundSpansFifteenPixelsAndClipsAtTheEdge) {
  auto doc = NewDoc();
  StampBrush(*doc, 100, 30, {.Size = 8, .Shape = bsRound, .Color = 1});
  const TPoints points = SetPixels(*doc);
  EXPECT_EQ(points.size(), 149u);  // lattice points within radius 7
  // Radius 7 around x = 100 gives columns 93 to 107, which is 15 of them.
  EXPECT_EQ(points.begin()->first, 93);
  EXPECT_EQ(points.rbegin()->first, 107);

  doc = NewDoc();
  StampBrush(*doc, 0, 0, {.Size = 8, .Shape = bsSquare, .Color = 1});
  // The square reaches from -7 to 7 both ways; columns and rows 0..7 are on the display, 8 * 8 =
  // 64.
  EXPECT_EQ(SetPixels(*doc).size(), 64u);  // the quarter inside the display
}

// Size 2 reaches one point to each side. %10 sets only the left pixel of a pair, so 11 and 13 stay
// clear, and painting the pair 10..11 twice changes nothing under the default priority.
TEST(StampBrush, MulticolorFootprintPointsRoundToPairs) {
  auto doc = NewDoc(true);
  StampBrush(*doc, 11, 4, {.Size = 2, .Shape = bsHorizontalLine, .Color = 2});
  // Points 10, 11, 12 paint the pairs 10..11 and 12..13 with %10.
  EXPECT_EQ(SetPixels(*doc), (TPoints{{10, 4}, {12, 4}}));
}

// Points are collected in a vector, so their order and any repetition count as well. Both ends are
// included, and a line of no length plots its point once. Direction matters: from (0, 0) to (4, 2)
// the line passes (1, 0) and (3, 1), on the way back (3, 2) and (1, 1). Nothing is clipped here,
// as x = -1 shows.
TEST(ForEachLinePoint, BresenhamExamples) {
  using TLine = std::vector<std::pair<int, int>>;
  struct {
    int x0, y0, x1, y1;
    TLine points;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {5, 5, 5, 5, {{5, 5}}},
      {2, 7, -1, 7, {{2, 7}, {1, 7}, {0, 7}, {-1, 7}}},
  };
  for (const auto& c : cases) {
    TLine plotted;
    ForEachLinePoint(c.x0, c.y0, c.x1, c.y1, [&](int x, int y) { plotted.push_back({x, y}); });
    EXPECT_EQ(plotted, c.points) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST(DrawLines, BrushAndColorLinesPaintEveryStep) {
  auto doc = NewDoc();
  // The steps are (10, 10), (11, 10), (12, 11), (13, 11) and (14, 12), and each stamps the rows y
  // - 1 to y + 1, 15 pixels in all.
  DrawBrushLine(*doc, 10, 10, 14, 12, {.Size = 2, .Shape = bsVerticalLine, .Color = 1});
  EXPECT_EQ(SetPixels(*doc), (TPoints{{10, 9},
                                      {10, 10},
                                      {10, 11},
                                      {11, 9},
                                      {11, 10},
                                      {11, 11},
                                      {12, 10},
                                      {12, 11},
                                      {12, 12},
                                      {13, 10},
                                      {13, 11},
                                      {13, 12},
                                      {14, 11},
                                      {14, 12},
                                      {14, 13}}));

  doc = NewDoc();
  doc->GlobalColor2 = 9;
  // Slot 2 without pixels writes table 2 for the rows the line passes, 2 to 5; the rows around
  // them must stay 0.
  DrawColorLine(*doc, 300, 2, 310, 5, 2, false);  // line colors ignore x
  for (int y = 0; y < 8; ++y) EXPECT_EQ(doc->LineColors[2][y], y >= 2 && y <= 5 ? 9 : 0) << y;

  doc = NewDoc();
  doc->SetBit(0, 0, 1);
  doc->SaveReference();  // DrawColorLine paints with Normal priority whatever the reference
  // XOR would clear (0, 0), whose reference is 1, and ppForeground would leave (1, 0) and (2, 0)
  // clear.
  DrawColorLine(*doc, 0, 0, 2, 0, 1, true);
  EXPECT_EQ(SetPixels(*doc), (TPoints{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(Freehand, XorSegmentsShareTheirJoiningPoint) {
  // Each segment renews the reference, so the point both segments paint flips twice.
  auto doc = NewDoc();
  const TBrushParams xorPen{.Size = 1, .Priority = ppXOR, .Color = 1};
  // The dot sets (0, 0). The first segment takes that as its reference, clears it and sets x =
  // 1..3; the second clears (3, 0) in the same way and sets (3, 1) and (3, 2).
  FreehandDot(*doc, 0, 0, xorPen);
  FreehandSegment(*doc, 0, 0, 3, 0, xorPen);
  FreehandSegment(*doc, 3, 0, 3, 2, xorPen);
  EXPECT_EQ(SetPixels(*doc), (TPoints{{1, 0}, {2, 0}, {3, 1}, {3, 2}}));
}

TEST(Freehand, NormalPriorityLeavesTheReferenceAlone) {
  auto doc = NewDoc();
  // Makes pixel plane and reference differ from the start, so an unwanted SaveReference would
  // show.
  doc->SetBit(9, 9, 1);
  FreehandDot(*doc, 1, 1, {.Size = 1, .Color = 1});
  FreehandSegment(*doc, 1, 1, 5, 1, {.Size = 1, .Color = 1});
  EXPECT_EQ(doc->ReferencePlane, TPixelPlane{});
  // The point is already set, so once the reference is renewed ppBackground keeps it and the two
  // planes stay equal after the dot.
  FreehandDot(*doc, 1, 1, {.Size = 1, .Priority = ppBackground, .Color = 1});
  EXPECT_EQ(doc->ReferencePlane, doc->PixelPlane);
}

// The counts agree with pi * size * size * flow / 200, rounded to the nearest whole number: size 6
// at flow 25 gives 14.1, so 14. At size 1, flow 31 gives 0.487 and so no point, flow 32 gives
// 0.503 and so one. Sizes of zero or less give none.
TEST(Spray, PointCountsForSizeAndFlow) {
  struct {
    int size, flow, points;
  } cases[] = {{6, 25, 14}, {20, 100, 628}, {1, 31, 0}, {1, 32, 1}, {0, 100, 0}, {-3, 50, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SprayPointCount(c.size, c.flow), c.points) << c.size << "/" << c.flow;
    auto doc = NewDoc();
    // A fixed seed keeps the run repeatable.
    TSprayRandom random(7);
    const TBrushParams params{.Size = c.size, .Flow = c.flow, .Color = 1};
    EXPECT_EQ(SprayBurst(*doc, 50, 30, params, random), c.points) << c.size << "/" << c.flow;
  }
}

TEST(Spray, SizeOneHitsTheCenterAndLargerBurstsStayInTheDisc) {
  auto doc = NewDoc();
  TSprayRandom random(1);
  SprayBurst(*doc, 50, 30, {.Size = 1, .Flow = 32, .Color = 1}, random);
  EXPECT_EQ(SetPixels(*doc), (TPoints{{50, 30}}));

  doc = NewDoc();
  // One burst of size 5 at full flow has 39 points, so 20 bursts throw 780. That is plenty to hit
  // more than 20 different pixels unless the points bunch up.
  for (int burst = 0; burst < 20; ++burst)
    SprayBurst(*doc, 50, 30, {.Size = 5, .Flow = 100, .Color = 1}, random);
  const TPoints points = SetPixels(*doc);
  EXPECT_GT(points.size(), 20u);
  for (auto [x, y] : points) {
    // Size 5 reaches 4 pixels from the center. Each axis is checked by itself, which bounds the
    // square around the disc.
    EXPECT_LE(std::abs(x - 50), 4) << x << "," << y;
    EXPECT_LE(std::abs(y - 30), 4) << x << "," << y;
  }
}

// Unlike a freehand stroke, a burst saves the reference under the default priority too, and even
// when its point count rounds to 0, as with size 1 and flow 1.
TEST(Spray, EveryBurstRenewsTheReference) {
  auto doc = NewDoc();
  doc->SetBit(3, 3, 1);
  TSprayRandom random(3);
  SprayBurst(*doc, 200, 60, {.Size = 1, .Flow = 1, .Color = 1}, random);  // paints no point
  EXPECT_EQ(doc->ReferencePlane, doc->PixelPlane);
}

// Both upper bounds are excluded: NextInt(20) gives 0..19 and NextReal stays below 1. The two end
// values are counted because a rounding slip would make them rarer.
TEST(Spray, RandomRangesAreUniformBounds) {
  TSprayRandom random(42);
  int low = 0, high = 0;
  for (int i = 0; i < 10000; ++i) {
    const int n = random.NextInt(20);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 20);
    low += n == 0;
    high += n == 19;
    const double r = random.NextReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  // 10000 draws over 20 values give 500 each with a standard deviation of about 22, so 350 lies
  // far below chance variation.
  EXPECT_GT(low, 350);  // about 500 each
  EXPECT_GT(high, 350);
}

// The same pixels read differently once Multicolor is on: x = 9 then stands for the pair starting
// at 8. A point off the display reads as 0.
TEST(PickColor, ReadsTheBitOrTheEvenPair) {
  auto doc = NewDoc();
  doc->SetBit(9, 2, 1);
  EXPECT_EQ(PickColor(*doc, 9, 2), 1);
  EXPECT_EQ(PickColor(*doc, 8, 2), 0);
  doc->Multicolor = true;
  EXPECT_EQ(PickColor(*doc, 9, 2), 1);  // pair 8..9 = %01
  doc->SetBit(8, 2, 1);
  EXPECT_EQ(PickColor(*doc, 9, 2), 3);
  EXPECT_EQ(PickColor(*doc, 300, 2), 0);
}

// --- the C64 color RAM rule: each cell of a multicolor document paints in its own kind ---

// A multicolor document under the rule whose cell (0, 0) is hi-res (color RAM 5, bit 3 clear) and
// whose cell (1, 0) is multicolor (color RAM 13, bit 3 set).
std::unique_ptr<TCharsetDocument> MixedDoc() {
  auto doc = NewDoc(true);
  doc->C64ColorRule = true;
  // 5 is %0101 and 13 is %1101; they differ in bit 3 alone, so only the cell kind sets the two
  // cells apart.
  doc->ColorRAM[CellIndex(0, 0)] = 5;
  doc->ColorRAM[CellIndex(1, 0)] = 13;
  return doc;
}

// In a hi-res cell the priority looks at the one pixel: with reference %10, pixel 5 is background,
// so ppBackground with slot 2 sets it and the pair reads 3. In a multicolor cell the same
// reference is a nonzero pair and is kept. With Multicolor off the low bit of the slot rules
// again, so slot 2 writes 0.
TEST(C64ColorRule, HiresCellsClearWithTheBackgroundSetWithTheOtherSlotsAndKeepPriorities) {
  struct {
    bool multicolor, rule;
    uint8_t ram;  // of the cell painted
    TPaintPriority priority;
    uint8_t ref, slot, expected;  // pixels 4 and 5 as two bits (4 = high); x = 5 is painted
  } cases[] = {
      // hi-res cell: one pixel, slots 1..3 set it, 0 clears it
      {true, true, 5, ppNormal, 0, 1, 1},
      {true, true, 5, ppNormal, 0, 2, 1},
      {true, true, 5, ppNormal, 0, 3, 1},
      {true, true, 5, ppNormal, 3, 0, 2},
      {true, true, 5, ppBackground, 1, 2, 1},
      {true, true, 5, ppBackground, 2, 2, 3},
      {true, true, 5, ppForeground, 2, 1, 2},
      {true, true, 5, ppForeground, 3, 0, 2},
      {true, true, 5, ppXOR, 3, 2, 2},
      {true, true, 5, ppXOR, 2, 1, 3},
      // multicolor cell: the pair
      {true, true, 13, ppNormal, 0, 1, 1},
      {true, true, 13, ppNormal, 0, 2, 2},
      {true, true, 13, ppNormal, 3, 0, 0},
      {true, true, 13, ppBackground, 2, 1, 2},
      {true, true, 13, ppForeground, 2, 1, 1},
      {true, true, 13, ppXOR, 3, 2, 1},
      // without the rule, or without multicolor, as always
      {true, false, 5, ppNormal, 0, 2, 2},
      {false, true, 5, ppNormal, 0, 2, 0},
      {false, true, 5, ppNormal, 0, 3, 1},
  };
  for (const auto& c : cases) {
    auto doc = NewDoc(c.multicolor);
    doc->C64ColorRule = c.rule;
    // The painted row 9 lies in cell row 1, hence cell (0, 1).
    doc->ColorRAM[CellIndex(0, 1)] = c.ram;
    doc->SetBit(4, 9, c.ref >> 1);
    doc->SetBit(5, 9, c.ref & 1);
    doc->SaveReference();
    PaintPoint(*doc, 5, 9, c.slot, c.priority, true);
    EXPECT_EQ(2 * doc->GetBit(4, 9) + doc->GetBit(5, 9), c.expected)
        << "case " << &c - cases << ": " << PaintPriorityName(c.priority) << " slot "
        << int(c.slot);
  }
}

TEST(C64ColorRule, StrokesAndBrushesCrossingCellsPaintEachInItsKind) {
  auto doc = MixedDoc();
  // x 3..7 lie in the hi-res cell, 8..12 in the multicolor one; slot 2 is %10 there.
  FreehandSegment(*doc, 3, 2, 12, 2, {.Size = 1, .Color = 2});
  TPoints expected;
  for (int x = 3; x <= 7; ++x) expected.insert({x, 2});
  // From x = 8 on, two neighboring points share a pair, and %10 leaves its right pixel clear, so
  // only even columns appear.
  for (int x = 8; x <= 12; x += 2) expected.insert({x, 2});
  // A square brush of size 2 around (8, 5): columns 7 (hi-res) and 8..9 (a pair) set %10.
  StampBrush(*doc, 8, 5, {.Size = 2, .Shape = bsSquare, .Color = 2});
  for (int y = 4; y <= 6; ++y) expected.insert({{7, y}, {8, y}});
  EXPECT_EQ(SetPixels(*doc), expected);

  // Slot 3 with OverrideColor writes the paint color into the cell, which may change its kind:
  // the hi-res cell becomes multicolor and the pixels painted before stay set.
  doc->OverrideColor = true;
  // 9 is %1001, so bit 3 is set and the cell that held 5 changes its kind.
  doc->PaintColor = 9;
  DrawBrushLine(*doc, 0, 0, 1, 0, {.Size = 1, .Color = 3});
  EXPECT_EQ(doc->ColorRAM[CellIndex(0, 0)], 9);
  EXPECT_TRUE(CellIsMulticolor(*doc, 0, 0));
  // Slot 3 sets one pixel in a hi-res cell and both in a multicolor one, so after the points 0 and
  // 1 the pair is %11, whichever kind applied to each point.
  EXPECT_EQ(PickColor(*doc, 0, 0), 3);
  EXPECT_EQ(PickColor(*doc, 2, 2), 1);  // the stroke's pixels 2..3, clear and set, read as a pair
}

// A set hi-res pixel reads as 3, although slots 1 and 2 would have set it too. With bits %01, x =
// 5 gives 3 and x = 4 gives 0; in the multicolor cell both columns of a pair give the same answer.
TEST(C64ColorRule, PickColorAnswersPerCellKind) {
  struct {
    int x;
    uint8_t bits, expected;  // bits of the pair at x - x % 2, left = high
  } cases[] = {
      {5, 1, 3}, {4, 1, 0}, {4, 2, 3}, {5, 2, 0}, {5, 0, 0},      // hi-res cell: 3 or 0
      {13, 1, 1}, {12, 1, 1}, {12, 2, 2}, {13, 3, 3}, {12, 0, 0},  // multicolor cell: the pair
  };
  for (const auto& c : cases) {
    auto doc = MixedDoc();
    // The even column where the pair starts: 13 - 1 = 12.
    const int left = c.x - c.x % 2;
    doc->SetBit(left, 3, c.bits >> 1);
    doc->SetBit(left + 1, 3, c.bits & 1);
    EXPECT_EQ(PickColor(*doc, c.x, 3), c.expected) << c.x << " bits " << int(c.bits);
  }
}

}  // namespace
