#include "editing/FloodFill.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/CellLook.h"
#include "testing/VicModel.h"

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
  // In ECM every background slot clears a pixel, so none of them changes a clear area (a fill
  // that took slot 1 for a set pixel would find its own pixels again without end).
  const struct {
    bool multicolor;
    uint8_t slot;
    bool ecm = false;
  } cases[] = {{false, 0}, {false, 2}, {true, 0},         {false, 1, true},
               {false, 2, true}, {false, 0, true}, {false, kD024Slot, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << int(c.slot) << " ecm " << c.ecm);
    auto doc = NewDoc(c.multicolor);
    doc->SetEcm(c.ecm);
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

// --- the C64 color RAM rule: the fill follows the display, each cell painted in its own kind ---

// A multicolor document under the rule, background 6 (so that a clear pixel never shows a color
// RAM value of 0), $D022 5, $D023 7; every cell hi-res with color RAM 0 until a test says more.
std::unique_ptr<TCharsetDocument> RuleDoc(TCharsetViewMode mode = csvm1x1) {
  auto doc = NewDoc(true, mode);
  doc->C64ColorRule = true;
  doc->GlobalBackgroundColor = 6;
  doc->GlobalColor1 = 5;
  doc->GlobalColor2 = 7;
  return doc;
}

// The rule's fill done the slow way: the 4-connected area of the seed's shown color, then each of
// its pixels given the bit the fill's slot means in that cell's kind. Returns the display bits
// after the fill and updates `ram` as OverrideColor with slot 3 would.
std::vector<uint8_t> ShownFill(const TCharsetDocument& doc, int x, int y, uint8_t slot,
                               TColorRAM& ram) {
  const TCharsetBytes bytes = doc.PackCharset();
  const std::array<uint8_t, 3> shared = {doc.GlobalBackgroundColor, doc.GlobalColor1,
                                         doc.GlobalColor2};
  const auto at = [](int i, int j) { return i * kDisplayHeight + j; };
  std::vector<uint8_t> bits(kPlaneSize), in(kPlaneSize);
  for (int i = 0; i < kDisplayWidth; ++i)
    for (int j = 0; j < kDisplayHeight; ++j) bits[at(i, j)] = doc.GetBit(i, j);
  const uint8_t target = VicDisplayPixel(bytes, ram, doc.ViewMode(), shared, x, y);
  std::vector<std::pair<int, int>> todo = {{x, y}};
  in[at(x, y)] = 1;
  while (!todo.empty()) {
    const auto [i, j] = todo.back();
    todo.pop_back();
    for (auto [ni, nj] : {std::pair{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}})
      if (InDisplay(ni, nj) && !in[at(ni, nj)] &&
          VicDisplayPixel(bytes, ram, doc.ViewMode(), shared, ni, nj) == target) {
        in[at(ni, nj)] = 1;
        todo.push_back({ni, nj});
      }
  }
  TColorRAM after = ram;
  for (int i = 0; i < kDisplayWidth; ++i)
    for (int j = 0; j < kDisplayHeight; ++j) {
      if (!in[at(i, j)]) continue;
      const bool pairs = ram[CellIndex(i / 8, j / 8)] & 8;
      bits[at(i, j)] = pairs ? (i % 2 ? slot & 1 : slot >> 1) : slot != 0;
      if (doc.OverrideColor && slot == 3) after[CellIndex(i / 8, j / 8)] = doc.PaintColor;
    }
  ram = after;
  return bits;
}

std::vector<uint8_t> DisplayBits(const TCharsetDocument& doc) {
  std::vector<uint8_t> bits(kPlaneSize);
  for (int i = 0; i < kDisplayWidth; ++i)
    for (int j = 0; j < kDisplayHeight; ++j) bits[i * kDisplayHeight + j] = doc.GetBit(i, j);
  return bits;
}

TEST(FloodFillC64ColorRule, AcrossAHiresAndAMulticolorCellEachIsFilledInItsKind) {
  auto doc = RuleDoc();
  doc->ColorRAM[CellIndex(0, 0)] = 1;  // hi-res
  doc->ColorRAM[CellIndex(1, 0)] = 9;  // multicolor, %11 in white
  FloodFill(*doc, 2, 3, Slot(2));      // the empty display shows the background everywhere
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(doc->GetBit(x, y), x < 8 || x % 2 == 0) << x << "," << y;  // set, or %10
  EXPECT_EQ(CountSet(*doc), kPlaneSize - 32);
  EXPECT_EQ(DisplayColor(*doc, 3, 3), 1);
  EXPECT_EQ(DisplayColor(*doc, 9, 3), 7);
}

TEST(FloodFillC64ColorRule, FillsWhatTheVicShowsInEveryViewMode) {
  const struct {
    TCharsetViewMode mode;
    int density;  // percent of set pixels
    uint8_t slot;
    bool override;
    uint8_t paintColor;
  } cases[] = {{csvm1x1, 10, 1, false, 0}, {csvm1x1, 25, 0, false, 0}, {csvm2x2, 15, 2, false, 0},
               {csvm1x2, 10, 3, true, 13}, {csvm2x1, 20, 3, true, 2},  {csvm1x1, 50, 2, false, 0}};
  // Values that make equal colors across kinds: 5 shows 5 as a hi-res cell's set pixel, as the
  // %11 of 13 and as $D022; 7 likewise with 15 and $D023.
  const uint8_t rams[] = {5, 13, 7, 15, 9, 2, 10, 6};
  uint32_t seed = 7;
  const auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (const auto& c : cases) {
    auto doc = RuleDoc(c.mode);
    doc->OverrideColor = c.override;
    doc->PaintColor = c.paintColor;
    for (auto& cell : doc->ColorRAM) cell = rams[next() % 8];
    for (auto& pixel : doc->PixelPlane) pixel = next() % 100 < uint32_t(c.density);
    for (int seedPoint = 0; seedPoint < 8; ++seedPoint) {
      const int x = next() % kDisplayWidth, y = next() % kDisplayHeight;
      const TColorRAM ramBefore = doc->ColorRAM;
      TColorRAM ram = ramBefore;
      const auto before = DisplayBits(*doc);
      const auto expected = ShownFill(*doc, x, y, c.slot, ram);
      doc->ClearModified();
      FloodFill(*doc, x, y, Slot(c.slot));
      ASSERT_EQ(DisplayBits(*doc), expected) << "case " << &c - cases << " at " << x << "," << y;
      ASSERT_EQ(doc->ColorRAM, ram) << "case " << &c - cases << " at " << x << "," << y;
      EXPECT_EQ(doc->Modified(), expected != before || ram != ramBefore);
    }
  }
}

TEST(FloodFillC64ColorRule, AnAreaThatAlreadyShowsTheResultStaysUnmodified) {
  const struct {
    uint8_t ram, pair, slot;  // the cell at (0, 0), every pair in it, the fill's slot
  } cases[] = {
      {1, 3, 2},  // hi-res, all set: slots 1..3 all mean "set"
      {1, 3, 1},
      {0, 0, 0},  // hi-res, all clear, the background slot
      {9, 1, 1},  // multicolor, every pair %01
      {9, 3, 3},
  };
  for (const auto& c : cases) {
    auto doc = RuleDoc();
    doc->ColorRAM[CellIndex(0, 0)] = c.ram;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; x += 2) {
        doc->SetBit(x, y, c.pair >> 1);
        doc->SetBit(x + 1, y, c.pair & 1);
      }
    const auto before = DisplayBits(*doc);
    doc->ClearModified();
    FloodFill(*doc, 3, 3, Slot(c.slot));
    EXPECT_EQ(DisplayBits(*doc), before) << "case " << &c - cases;
    EXPECT_FALSE(doc->Modified()) << "case " << &c - cases;
  }
}

}  // namespace
