#include "editing/FloodFill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TCharsetDocument> NewDoc(bool multicolor = false, TCharsetViewMode mode = csvm1x1) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->Multicolor = multicolor;
  doc->SetViewMode(mode);
  return doc;
}

int CountSet(const TCharsetDocument& doc) {
  int n = 0;
  for (uint8_t b : doc.PixelPlane) n += b;
  return n;
}

TBrushParams Slot(uint8_t color) {
  return {.Color = color};
}

// The recursive scan-line fill the tool's behaviour is defined by, kept here as the oracle that
// the stack-based fill must agree with pixel for pixel.
struct TRecursiveFill {
  TCharsetDocument& Doc;
  int Step;
  uint8_t T1, T2, Color;

  bool Match(int i, int y) const {
    return Step == 1 ? Doc.GetBit(i, y) == T1
                     : Doc.GetBit(i, y) == T1 && Doc.GetBit(i + 1, y) == T2;
  }
  int Span(int x, int y, int dy, int pl, int pr) {
    int l = x, r = x;
    while (l - Step >= 0 && Match(l - Step, y)) l -= Step;
    while (r + Step <= kDisplayWidth - Step && Match(r + Step, y)) r += Step;
    for (int i = l; i <= r; i += Step) PaintPoint(Doc, i, y, Color, ppNormal, true);
    const int y2 = y + dy;
    if (y2 >= 0 && y2 < kDisplayHeight)
      for (int i = l; i <= r; i += Step)
        if (Match(i, y2)) i = Span(i, y2, dy, l, r);
    const int y3 = y - dy;
    if (y3 >= 0 && y3 < kDisplayHeight) {
      for (int i = l; i <= pl; i += Step)
        if (Match(i, y3)) Span(i, y3, -dy, l, r);
      for (int i = pr; i <= r; i += Step)
        if (Match(i, y3)) Span(i, y3, -dy, l, r);
    }
    return r;
  }
  static void Run(TCharsetDocument& doc, int x, int y, uint8_t color) {
    if (doc.Multicolor) x -= x % 2;
    TRecursiveFill f{doc, doc.Multicolor ? 2 : 1, doc.GetBit(x, y), doc.GetBit(x + 1, y), color};
    const bool same =
        doc.Multicolor ? f.T1 == ((color >> 1) & 1) && f.T2 == (color & 1) : f.T1 == (color & 1);
    if (!same) f.Span(x, y, +1, x, x);
  }
};

TEST(FloodFill, EmptyDocumentWithSlotOneSetsEveryPixel) {
  auto doc = NewDoc();
  FloodFill(*doc, 100, 30, Slot(1));
  EXPECT_EQ(CountSet(*doc), kPlaneSize);
  EXPECT_TRUE(doc->Modified());
}

TEST(FloodFill, TargetEqualToTheFillValueChangesNothing) {
  const struct {
    bool multicolor;
    uint8_t slot;
  } cases[] = {{false, 0}, {false, 2}, {true, 0}};
  for (const auto& c : cases) {
    auto doc = NewDoc(c.multicolor);
    doc->OverrideColor = true;
    FloodFill(*doc, 10, 10, Slot(c.slot));
    EXPECT_EQ(CountSet(*doc), 0);
    EXPECT_FALSE(doc->Modified());
  }
  auto doc = NewDoc();
  FloodFill(*doc, -1, 10, Slot(1));
  FloodFill(*doc, 10, 64, Slot(1));
  EXPECT_EQ(CountSet(*doc), 0);
}

// A diamond |dx| + |dy| = 5 around (20, 20): its pixels touch only diagonally.
void DrawDiamond(TCharsetDocument& doc) {
  for (int dx = -5; dx <= 5; ++dx) {
    const int dy = 5 - std::abs(dx);
    doc.SetBit(20 + dx, 20 + dy, 1);
    doc.SetBit(20 + dx, 20 - dy, 1);
  }
}

TEST(FloodFill, DiagonalGapsHoldTheFill) {
  auto doc = NewDoc();
  DrawDiamond(*doc);
  const int outline = CountSet(*doc);
  ASSERT_EQ(outline, 20);
  FloodFill(*doc, 20, 20, Slot(1));
  EXPECT_EQ(CountSet(*doc), outline + 41);  // the 41 pixels with |dx| + |dy| < 5
  EXPECT_EQ(doc->GetBit(26, 20), 0);

  doc = NewDoc();
  DrawDiamond(*doc);
  FloodFill(*doc, 0, 0, Slot(1));
  EXPECT_EQ(CountSet(*doc), kPlaneSize - 41);
  EXPECT_EQ(doc->GetBit(20, 20), 0);
}

TEST(FloodFill, OverrideColorPaintsEveryFilledCell) {
  auto doc = NewDoc();
  doc->OverrideColor = true;
  doc->PaintColor = 6;
  DrawDiamond(*doc);
  FloodFill(*doc, 20, 20, Slot(3));
  // The inside reaches x 16..24 and y 16..24, but never x >= 24 and y >= 24 together.
  EXPECT_EQ(doc->ColorRAM[CellIndex(2, 2)], 6);
  EXPECT_EQ(doc->ColorRAM[CellIndex(3, 2)], 6);
  EXPECT_EQ(doc->ColorRAM[CellIndex(2, 3)], 6);
  EXPECT_EQ(doc->ColorRAM[CellIndex(3, 3)], 0);
  EXPECT_EQ(doc->ColorRAM[CellIndex(1, 2)], 0);
}

TEST(FloodFill, MulticolorPairsOfOtherValuesAreBorders) {
  auto doc = NewDoc(true);
  for (int y = 0; y < kDisplayHeight; ++y) {
    doc->SetBit(11, y, 1);  // pair 10..11 = %01
    doc->SetBit(12, y, 1);  // pair 12..13 = %10
  }
  FloodFill(*doc, 3, 40, Slot(3));
  for (int y = 0; y < kDisplayHeight; ++y) {
    for (int x = 0; x < 10; x += 2) ASSERT_EQ(PickColor(*doc, x, y), 3) << x << "," << y;
    ASSERT_EQ(PickColor(*doc, 10, y), 1);
    ASSERT_EQ(PickColor(*doc, 12, y), 2);
    ASSERT_EQ(PickColor(*doc, 14, y), 0);
  }
  FloodFill(*doc, 11, 0, Slot(2));  // the %01 column becomes %10, nothing else
  EXPECT_EQ(PickColor(*doc, 10, 63), 2);
  EXPECT_EQ(PickColor(*doc, 8, 63), 3);
  EXPECT_EQ(PickColor(*doc, 14, 63), 0);
}

TEST(FloodFill, ViewModeTwoByTwoSpreadsIntoTheCharacterShownBeside) {
  auto doc = NewDoc(false, csvm2x2);
  for (int y = 0; y < kDisplayHeight; ++y) doc->SetBit(16, y, 1);  // wall left of cell column 2
  FloodFill(*doc, 0, 0, Slot(1));
  EXPECT_EQ(CountSet(*doc), 17 * kDisplayHeight);
  // Display cell (1, 0) shows character 64, stored at cell column 0, row 2: filled.
  for (int px = 0; px < 8; ++px)
    for (int py = 0; py < 8; ++py) ASSERT_EQ(doc->PixelPlane[PlaneIndex(px, 16 + py)], 1);
  // Character 1, shown at cell (2, 0) behind the wall, keeps all but the wall column empty.
  EXPECT_EQ(doc->PixelPlane[PlaneIndex(8, 0)], 1);
  EXPECT_EQ(doc->PixelPlane[PlaneIndex(9, 0)], 0);
}

TEST(FloodFill, CombOfSinglePixelSpansFillsCompletely) {
  // Every other column is walled off except row 0: 128 columns of 63 one-pixel spans each.
  auto doc = NewDoc();
  for (int x = 1; x < kDisplayWidth; x += 2)
    for (int y = 1; y < kDisplayHeight; ++y) doc->SetBit(x, y, 1);
  FloodFill(*doc, 254, 63, Slot(1));
  EXPECT_EQ(CountSet(*doc), kPlaneSize);
}

TEST(FloodFill, PaintsWhatTheRecursiveFillPaints) {
  const struct {
    bool multicolor;
    TCharsetViewMode mode;
    int density;  // percent of set pixels
    uint8_t slot;
  } cases[] = {{false, csvm1x1, 30, 1}, {false, csvm1x1, 45, 1}, {false, csvm2x2, 40, 0},
               {false, csvm1x2, 35, 3}, {true, csvm1x1, 30, 3},  {true, csvm2x1, 25, 2},
               {true, csvm2x2, 20, 1}};
  uint32_t seed = 99;
  for (const auto& c : cases) {
    auto fast = NewDoc(c.multicolor, c.mode);
    auto oracle = NewDoc(c.multicolor, c.mode);
    for (auto* d : {fast.get(), oracle.get()}) {
      d->OverrideColor = true;
      d->PaintColor = 5;
    }
    for (int i = 0; i < kPlaneSize; ++i) {
      seed = seed * 1664525u + 1013904223u;
      fast->PixelPlane[i] = oracle->PixelPlane[i] = (seed >> 8) % 100 < uint32_t(c.density);
    }
    for (int seedPoint = 0; seedPoint < 6; ++seedPoint) {
      seed = seed * 1664525u + 1013904223u;
      const int x = (seed >> 8) % kDisplayWidth, y = (seed >> 20) % kDisplayHeight;
      FloodFill(*fast, x, y, Slot(c.slot));
      TRecursiveFill::Run(*oracle, x, y, c.slot);
      ASSERT_EQ(fast->PixelPlane, oracle->PixelPlane)
          << "case " << &c - cases << " at " << x << "," << y;
      ASSERT_EQ(fast->ColorRAM, oracle->ColorRAM);
    }
  }
}

}  // namespace
