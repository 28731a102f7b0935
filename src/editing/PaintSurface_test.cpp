#include "editing/PaintSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "editing/Effects.h"
#include "editing/FloodFill.h"
#include "editing/Painting.h"
#include "editing/Shapes.h"

namespace {

// A 2 x 2-cell surface (16 x 16 pixels) showing four characters that lie far apart in the set
// and in no order of any view mode, each cell with the color RAM of its character's own cell.
class TTileSurface : public TPaintSurface {
 public:
  static constexpr std::array<int, 4> kChars = {200, 5, 37, 255};  // left to right, top to bottom

  explicit TTileSurface(TCharsetDocument& doc) : TPaintSurface(doc, 16, 16) {}
  TSurfacePixel Locate(int x, int y) const override {
    const int c = kChars[2 * (y / 8) + x / 8];
    return {{uint8_t(c % 32 * 8 + x % 8), uint8_t(c / 32 * 8 + y % 8)},
            uint8_t(CellIndex(c % 32, c / 32))};
  }
  int LineRow(int y) const override { return y; }
};

// The document's display once more, but as a plain surface: every primitive takes the generic
// path through Locate, which must agree with the display's own inline one.
class TPlainDisplay : public TPaintSurface {
 public:
  explicit TPlainDisplay(TCharsetDocument& doc)
      : TPaintSurface(doc, kDisplayWidth, kDisplayHeight) {}
  TSurfacePixel Locate(int x, int y) const override {
    return {Doc.MapPixel(x, y), uint8_t(CellIndex(x / 8, y / 8))};
  }
  int LineRow(int y) const override { return y; }
};

// The expected set: the given rows of the four tile characters, every other byte zero.
using TTileRows = std::array<std::array<uint8_t, 8>, 4>;

void ExpectTile(const TCharsetDocument& doc, const TTileRows& rows) {
  TCharsetBytes want{};
  for (int t = 0; t < 4; ++t)
    for (int r = 0; r < 8; ++r) want[TTileSurface::kChars[t] * 8 + r] = rows[t][r];
  const TCharsetBytes got = doc.PackCharset();
  for (int i = 0; i < kCharsetSize; ++i)
    EXPECT_EQ(int(got[i]), int(want[i])) << "character " << i / 8 << " row " << i % 8;
}

TEST(PaintSurface, StrokeLandsInTheCharactersTheSurfaceShows) {
  TCharsetDocument doc;
  TTileSurface tile(doc);
  // Across both top cells in row 3, and beyond the surface on both sides (clipped).
  FreehandSegment(tile, -4, 3, 20, 3, {.Size = 1, .Color = 1});
  TTileRows rows{};
  rows[0][3] = rows[1][3] = 0xFF;
  ExpectTile(doc, rows);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(PickColor(tile, 12, 3), 1);
  EXPECT_EQ(PickColor(tile, 12, 4), 0);
  EXPECT_EQ(tile.CharacterAt(12, 3), 5);
  EXPECT_EQ(tile.CharacterAt(3, 12), 37);
}

TEST(PaintSurface, ColorRamAndLineColorsComeFromTheSurface) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.PaintColor = 6;
  TTileSurface tile(doc);
  PaintPoint(tile, 9, 9, 3, ppNormal, false);  // the bottom right cell: character 255
  doc.GlobalColor1 = 4;
  PaintPoint(tile, 40, 5, 1, ppNormal, false);  // a line color: x plays no part
  for (int i = 0; i < kCellCount; ++i)
    EXPECT_EQ(int(doc.ColorRAM[i]), i == CellIndex(255 % 32, 255 / 32) ? 6 : 0) << i;
  EXPECT_EQ(doc.LineColors[1][5], 4);
}

TEST(PaintSurface, BoxLandsInTheCharactersTheSurfaceShows) {
  TCharsetDocument doc;
  TTileSurface tile(doc);
  TShapes shapes(tile);
  shapes.BeginBox(0, 0, false, false, {.Size = 1, .Color = 1});
  shapes.UpdateBox(30, 30);  // beyond the surface first: the rubber band restores it
  shapes.EndBox(15, 15);
  TTileRows rows{};
  for (int r = 0; r < 8; ++r) {
    rows[0][r] = rows[2][r] = 0x80;
    rows[1][r] = rows[3][r] = 0x01;
  }
  rows[0][0] = rows[1][0] = rows[2][7] = rows[3][7] = 0xFF;
  ExpectTile(doc, rows);
}

// A wall down the first column of the right cells; a fill from the top left corner with slot 3
// takes the left cells only, whatever the display shows beside characters 200 and 37.
TEST(PaintSurface, FillStaysInsideTheSurfaceInEveryKindOfCell) {
  struct TCase {
    bool Multicolor, Rule;
    uint8_t Ram;
    uint8_t Wall;  // the wall's byte in each row of the right cells
  };
  const TCase cases[] = {
      {false, false, 0, 0x80},  // hi-res: one pixel
      {true, false, 0, 0x40},   // multicolor: the pair %01
      {true, true, 8, 0x40},    // the C64 color RAM rule, pair cells
      {true, true, 5, 0x80},    // the rule, hi-res cells (color 5: the wall must show)
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Multicolor << c.Rule << int(c.Ram));
    auto doc = std::make_unique<TCharsetDocument>();
    doc->Multicolor = c.Multicolor;
    doc->C64ColorRule = c.Rule;
    doc->FillColorRAM(c.Ram);
    TTileSurface tile(*doc);
    DrawColorLine(tile, 8, 0, 8, 15, 1, true);
    FloodFill(tile, 0, 0, {.Color = 3});
    TTileRows rows{};
    for (int r = 0; r < 8; ++r) {
      rows[0][r] = rows[2][r] = 0xFF;
      rows[1][r] = rows[3][r] = c.Wall;
    }
    ExpectTile(*doc, rows);
  }
}

// Under the rule, a fill whose pixels are all in place still has work when the color RAM of the
// surface's cells differs, and it writes those cells only.
TEST(PaintSurface, RuleFillWritesTheColorRamOfTheSurfaceCells) {
  TCharsetDocument doc;
  doc.Multicolor = doc.C64ColorRule = doc.OverrideColor = true;
  doc.PaintColor = 13;  // bit 3 set: the cells stay pair cells
  doc.FillColorRAM(9);
  TTileSurface tile(doc);
  FloodFill(tile, 0, 0, {.Color = 0});  // nothing to change: the background is there already
  EXPECT_FALSE(doc.Modified());
  FloodFill(tile, 0, 0, {.Color = 3});
  for (int c = 0; c < 256; ++c) {
    const bool inTile = c == 200 || c == 5 || c == 37 || c == 255;
    EXPECT_EQ(int(doc.ColorRAM[CellIndex(c % 32, c / 32)]), inTile ? 13 : 9) << c;
  }
  // Again, now with every pixel in place: only the color RAM of the tile is behind, while the
  // display cells at the tile's own coordinates already hold the paint color.
  doc.FillColorRAM(9);
  for (int col = 0; col < 2; ++col)
    for (int row = 0; row < 2; ++row) doc.ColorRAM[CellIndex(col, row)] = 13;
  doc.ClearModified();
  FloodFill(tile, 3, 3, {.Color = 3});
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(int(doc.ColorRAM[CellIndex(255 % 32, 255 / 32)]), 13);
}

// The generic path (through Locate) and the display's inline one agree pixel for pixel: the shown
// colors, and a fill of the same random picture.
TEST(PaintSurface, PlainSurfaceOverTheDisplayMatchesTheDocumentForms) {
  for (const bool rule : {false, true}) {
    SCOPED_TRACE(rule);
    std::array<std::unique_ptr<TCharsetDocument>, 2> docs;
    std::srand(7);
    for (auto& d : docs) d = std::make_unique<TCharsetDocument>();
    for (int i = 0; i < kPlaneSize; ++i) {
      const uint8_t bit = std::rand() % 5 == 0;
      docs[0]->PixelPlane[i] = docs[1]->PixelPlane[i] = bit;
    }
    for (int i = 0; i < kCellCount; ++i) docs[0]->ColorRAM[i] = docs[1]->ColorRAM[i] = i % 16;
    for (auto& d : docs) {
      d->Multicolor = true;
      d->C64ColorRule = rule;
      d->SetViewMode(csvm2x2);
    }
    TPlainDisplay plain(*docs[1]);
    for (int x = 0; x < kDisplayWidth; ++x)
      for (int y = 0; y < kDisplayHeight; ++y)
        ASSERT_EQ(plain.ShownColor(x, y), DisplayColor(*docs[0], x, y)) << x << "," << y;
    FloodFill(*docs[0], 17, 9, {.Color = 2});
    FloodFill(plain, 17, 9, {.Color = 2});
    EXPECT_EQ(docs[0]->PixelPlane, docs[1]->PixelPlane);
    EXPECT_NE(docs[0]->PackCharset(), TCharsetBytes{});
  }
}

// The area effects on a surface move the pixels of the characters the surface shows, within the
// surface: a flip of the whole tile takes pixel (0, 0) of its first character to the far corner
// of its neighbour, a wrapping shift brings the last column back to the first.
TEST(PaintSurface, EffectsMoveThePixelsOfTheCharactersTheSurfaceShows) {
  struct TCase {
    const char* Name;
    void (*Run)(TEffects&, TTileSurface&);
    TTileRows Rows;
  };
  const TCase cases[] = {
      {"flip horizontally",
       [](TEffects& e, TTileSurface& t) { e.FlipAreaHorizontal(t, {0, 0, 15, 15}); },
       {{{0, 0, 0, 0, 0, 0, 0, 0}, {0x01, 0, 0, 0, 0, 0, 0, 0}, {}, {}}}},
      {"flip vertically",
       [](TEffects& e, TTileSurface& t) { e.FlipAreaVertical(t, {0, 0, 15, 15}); },
       {{{}, {}, {0, 0, 0, 0, 0, 0, 0, 0x80}, {}}}},
      {"shift left, wrapping",
       [](TEffects& e, TTileSurface& t) { e.ShiftArea(t, {0, 0, 15, 15}, -1, 0, true); },
       {{{}, {0x01, 0, 0, 0, 0, 0, 0, 0}, {}, {}}}},
      {"shift right past the surface's edge, clipped to it",
       [](TEffects& e, TTileSurface& t) { e.ShiftArea(t, {-8, 0, 99, 15}, 8, 0, false); },
       {{{}, {0x80, 0, 0, 0, 0, 0, 0, 0}, {}, {}}}},
      {"invert the bottom right cell",
       [](TEffects& e, TTileSurface& t) { e.InvertArea(t, {8, 8, 15, 15}); },
       {{{0x80, 0, 0, 0, 0, 0, 0, 0},
         {},
         {},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCharsetDocument doc;
    TTileSurface tile(doc);
    doc.PixelPlane[PlaneIndex(200 % 32 * 8, 200 / 32 * 8)] = 1;  // tile pixel (0, 0)
    TEffects effects;
    c.Run(effects, tile);
    ExpectTile(doc, c.Rows);
    EXPECT_TRUE(doc.Modified());
  }
}

// The effects through the generic path agree with the document forms on the display, in every
// view mode, hi-res and multicolor (pairs), on an area of odd width.
TEST(PaintSurface, EffectsOnAPlainSurfaceMatchTheDocumentForms) {
  const TPixelArea area{3, 5, 76, 44};
  for (const bool multicolor : {false, true})
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(testing::Message() << "multicolor " << multicolor << " mode " << mode);
      std::array<std::unique_ptr<TCharsetDocument>, 2> docs;
      std::srand(11);
      for (auto& d : docs) d = std::make_unique<TCharsetDocument>();
      for (int i = 0; i < kPlaneSize; ++i)
        docs[0]->PixelPlane[i] = docs[1]->PixelPlane[i] = std::rand() % 3 == 0;
      for (auto& d : docs) {
        d->Multicolor = multicolor;
        d->SetViewMode(TCharsetViewMode(mode));
      }
      TPlainDisplay plain(*docs[1]);
      TEffects a, b;
      a.ShiftArea(*docs[0], area, 1, -2, true);
      b.ShiftArea(plain, area, 1, -2, true);
      a.FlipAreaHorizontal(*docs[0], area);
      b.FlipAreaHorizontal(plain, area);
      a.FlipAreaVertical(*docs[0], area);
      b.FlipAreaVertical(plain, area);
      a.JustifyArea(*docs[0], area, true, 1);
      b.JustifyArea(plain, area, true, 1);
      a.JustifyArea(*docs[0], area, false, 0);
      b.JustifyArea(plain, area, false, 0);
      a.InvertArea(*docs[0], {10, 10, 20, 20});
      b.InvertArea(plain, {10, 10, 20, 20});
      a.FillArea(*docs[0], {30, 2, 41, 9}, 2);
      b.FillArea(plain, {30, 2, 41, 9}, 2);
      a.ClearArea(*docs[0], {0, 0, 7, 63});
      b.ClearArea(plain, {0, 0, 7, 63});
      EXPECT_EQ(docs[0]->PixelPlane, docs[1]->PixelPlane);
      EXPECT_EQ(docs[0]->ColorRAM, docs[1]->ColorRAM);
    }
}

}  // namespace
