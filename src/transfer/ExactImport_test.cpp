#include "transfer/ExactImport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/CellLook.h"
#include "transfer/BitmapImport.h"

namespace {

using TSlots = std::array<uint8_t, 3>;

// A 256 x 64 picture in color `rest`, whose cells (k, 0) show the colors of cells[k] in turn,
// one per pixel (multicolor: per pair of equal pixels).
TRgbImage CellPicture(bool multicolor, uint8_t rest,
                      const std::vector<std::vector<uint8_t>>& cells) {
  TRgbImage image(kDisplayWidth, kDisplayHeight);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) image.Set(x, y, PaletteColor(rest));
  const int step = multicolor ? 2 : 1;
  for (size_t k = 0; k < cells.size(); ++k)
    for (int y = 0, n = 0; y < 8; ++y)
      for (int x = 0; x < 8; x += step, ++n) {
        const TRgb c = PaletteColor(cells[k][size_t(n) % cells[k].size()]);
        for (int i = 0; i < step; ++i) image.Set(int(k) * 8 + x + i, y, c);
      }
  return image;
}

TEST(ExactImport, SlotColorChoice) {
  TRgbImage unequalPair = CellPicture(true, 0, {{0, 5}});
  unequalPair.Set(33, 7, PaletteColor(5));  // pair 16 of row 7: color 0 on its left
  TRgbImage offPalette = CellPicture(false, 0, {{0, 1}});
  offPalette.Set(200, 40, {1, 1, 1});
  const struct {
    const char* name;
    bool multicolor;
    TSlots preferred;
    TRgbImage picture;
    std::optional<TSlots> slots;  // hi-res: only slot 0 is chosen, 1 and 2 stay
  } cases[] = {
      {"hi-res, the background fits",
       false,
       {0, 1, 2},
       CellPicture(false, 0, {{0, 1}, {0, 5}, {7}}),
       TSlots{0, 1, 2}},
      {"hi-res, one color everywhere: kept background",
       false,
       {0, 4, 5},
       CellPicture(false, 7, {}),
       TSlots{0, 4, 5}},
      {"hi-res, the background must change to the most used",
       false,
       {0, 1, 2},
       CellPicture(false, 6, {{6, 14}, {14, 6}, {14}}),
       TSlots{6, 1, 2}},
      {"hi-res, a cell of three colors",
       false,
       {0, 1, 2},
       CellPicture(false, 0, {{0, 1, 3}}),
       std::nullopt},
      {"hi-res, a color off the palette", false, {0, 1, 2}, offPalette, std::nullopt},
      {"multicolor, the slots fit",
       true,
       {0, 10, 7},
       CellPicture(true, 0, {{0, 10, 7, 5}, {10, 7, 3}, {9}}),
       TSlots{0, 10, 7}},
      {"multicolor, background kept, two slots take the most used",
       true,
       {0, 1, 2},
       CellPicture(true, 0, {{0, 5, 6, 7}, {6, 0, 5}, {6}}),
       TSlots{0, 6, 5}},
      {"multicolor, nothing kept: by use, ties by index",
       true,
       {0, 1, 2},
       CellPicture(true, 6, {{6, 14, 3, 5}, {6, 14, 3, 9}}),
       TSlots{6, 3, 14}},
      {"multicolor, the background kept, the others give way",
       true,
       {4, 1, 2},
       CellPicture(true, 4, {{4, 1, 9, 8}, {4, 2, 9, 8}}),
       TSlots{4, 8, 9}},
      {"multicolor, five colors in a cell",
       true,
       {0, 1, 2},
       CellPicture(true, 0, {{0, 1, 2, 3, 4}}),
       std::nullopt},
      {"multicolor, a pair of two colors", true, {0, 1, 2}, unequalPair, std::nullopt},
      {"multicolor, the picture's hi-res pixels",
       true,
       {0, 1, 2},
       CellPicture(false, 0, {{0, 1}}),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto slots = ChooseExactSlotColors(c.picture, c.multicolor, c.preferred);
    ASSERT_EQ(slots.has_value(), c.slots.has_value());
    if (slots) {
      EXPECT_EQ(*slots, *c.slots);
    }

    // The import follows the choice and, when there is none, leaves the document alone.
    TCharsetDocument doc;
    doc.GlobalBackgroundColor = c.preferred[0];
    doc.GlobalColor1 = c.preferred[1];
    doc.GlobalColor2 = c.preferred[2];
    doc.SetBit(255, 63, 1);
    EXPECT_EQ(ImportExactPicture(doc, c.picture, c.multicolor), slots.has_value());
    if (!slots) {
      EXPECT_EQ(doc.GetBit(255, 63), 1);
      EXPECT_FALSE(doc.Multicolor);
      continue;
    }
    EXPECT_EQ(doc.Multicolor, c.multicolor);
    EXPECT_EQ((TSlots{doc.GlobalBackgroundColor, doc.GlobalColor1, doc.GlobalColor2}), *slots);
    EXPECT_EQ(RenderDisplay(doc).Pixels, c.picture.Pixels);
  }
}

// A set with random pixels and random color RAM: one cell in three shows no color RAM, and the
// color RAM of the others is none of the shared colors, so the picture tells every pixel.
void MakeRandomSet(TCharsetDocument& doc, bool multicolor, TCharsetViewMode mode, uint32_t seed) {
  std::mt19937 random(seed);
  doc.Multicolor = multicolor;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 14;
  doc.GlobalColor2 = 3;
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row) {
      const bool own = random() % 3 != 0;
      uint8_t color;
      do color = uint8_t(random() % 16);
      while (color == 6 || (multicolor && (color == 14 || color == 3)));
      doc.ColorRAM[CellIndex(col, row)] = color;
      for (int y = 8 * row; y < 8 * row + 8; ++y)
        for (int x = 8 * col; x < 8 * col + 8; x += 2) {
          if (!multicolor) {
            doc.PixelPlane[PlaneIndex(x, y)] = uint8_t(own && random() % 2);
            doc.PixelPlane[PlaneIndex(x + 1, y)] = uint8_t(own && random() % 2);
            continue;
          }
          const int pair = int(random() % (own ? 4 : 3));
          doc.PixelPlane[PlaneIndex(x, y)] = uint8_t(pair >> 1);
          doc.PixelPlane[PlaneIndex(x + 1, y)] = uint8_t(pair & 1);
        }
    }
  doc.SetViewMode(mode);  // the planes hold the stored layout; the display follows the map
}

TEST(ExactImport, AnExportedSetComesBackAsItWas) {
  for (const bool multicolor : {false, true}) {
    SCOPED_TRACE(multicolor ? "multicolor" : "hi-res");
    TCharsetDocument set;
    MakeRandomSet(set, multicolor, csvm1x1, multicolor ? 7 : 8);
    TCharsetDocument doc;  // a new document given the set's slot colors
    doc.GlobalBackgroundColor = 6;
    doc.GlobalColor1 = 14;
    doc.GlobalColor2 = 3;
    doc.FillColorRAM(1);
    ImportPicture(doc, RenderDisplay(set), multicolor, true);
    EXPECT_EQ(doc.Multicolor, multicolor);
    EXPECT_EQ(doc.GlobalBackgroundColor, 6);
    EXPECT_EQ(doc.GlobalColor1, 14);
    EXPECT_EQ(doc.GlobalColor2, 3);
    EXPECT_EQ(doc.PixelPlane, set.PixelPlane);
    int shown = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
      bool showsColorRAM = false;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          showsColorRAM |= DisplayColor(set, cell / kCellRows * 8 + x, cell % kCellRows * 8 + y) ==
                           set.ColorRAM[size_t(cell)];
      shown += showsColorRAM;
      EXPECT_EQ(doc.ColorRAM[size_t(cell)], showsColorRAM ? set.ColorRAM[size_t(cell)] : 1)
          << "cell " << cell;
    }
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 220);
  }
}

// Whatever the set, its colors, its view mode: the import shows the exported picture again.
TEST(ExactImport, EveryExportedSetShowsAgainAsExported) {
  for (const bool multicolor : {false, true})
    for (const TCharsetViewMode mode : {csvm1x1, csvm2x2})
      for (const bool lineColors : {false, true}) {
        SCOPED_TRACE(testing::Message() << multicolor << " " << int(mode) << " " << lineColors);
        TCharsetDocument set;
        MakeRandomSet(set, multicolor, mode, 11 + mode);
        set.ColorRAM[3] = 6;  // a cell whose own color is the background's
        TCharsetDocument doc;
        doc.LineBasedColor = lineColors;
        ImportPicture(doc, RenderDisplay(set), multicolor, false);
        EXPECT_EQ(doc.ViewMode(), csvm1x1);
        EXPECT_EQ(RenderDisplay(doc).Pixels, RenderDisplay(set).Pixels);
      }
}

TEST(ExactImport, OnlyThePicturesAreaIsWritten) {
  // 13 x 3, multicolor: six pairs per row; the odd last column has no partner and is dropped.
  TRgbImage picture(13, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 13; ++x) picture.Set(x, y, PaletteColor(x / 2 == 5 ? 9 : 0));
  picture.Set(12, 0, {1, 2, 3});
  TCharsetDocument doc;
  doc.FillColorRAM(1);
  doc.PixelPlane[PlaneIndex(12, 0)] = 1;
  doc.PixelPlane[PlaneIndex(40, 40)] = 1;
  ASSERT_TRUE(ImportExactPicture(doc, picture, true));
  EXPECT_EQ(doc.ColorRAM[CellIndex(1, 0)], 9);  // pair 5 lies in the second cell
  EXPECT_EQ(doc.ColorRAM[CellIndex(0, 0)], 1);
  EXPECT_EQ(doc.GetBit(10, 0), 1);
  EXPECT_EQ(doc.GetBit(11, 0), 1);
  EXPECT_EQ(doc.GetBit(8, 2), 0);
  EXPECT_EQ(doc.GetBit(12, 0), 1);
  EXPECT_EQ(doc.GetBit(40, 40), 1);
}

// --- the C64 color RAM rule: every cell comes in as the kind that shows it ---

// A multicolor set under the rule with shared colors 6, 10, 7 and random pixels; its cells are
// hi-res (color RAM 0..5) or multicolor (8..13), so each shows its own color apart from the shared.
void MakeMixedSet(TCharsetDocument& set, uint32_t seed) {
  std::mt19937 random(seed);
  set.Multicolor = true;
  set.C64ColorRule = true;
  set.GlobalBackgroundColor = 6;
  set.GlobalColor1 = 10;
  set.GlobalColor2 = 7;
  for (auto& pixel : set.PixelPlane) pixel = random() % 2;
  for (auto& cell : set.ColorRAM) cell = uint8_t(random() % 6 + (random() % 2 ? 8 : 0));
}

// A new document with the set's slot colors and the rule on, as a picture file comes in.
void PrepareRuleDoc(TCharsetDocument& doc) {
  doc.C64ColorRule = true;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 10;
  doc.GlobalColor2 = 7;
}

TEST(ExactImportC64ColorRule, AnExportedMixedSetComesBackByteForByte) {
  TCharsetDocument set;
  MakeMixedSet(set, 5);
  const TRgbImage picture = RenderDisplay(set);
  // Without the rule the hi-res cells' unequal pairs leave no exact choice.
  EXPECT_FALSE(ChooseExactSlotColors(picture, true, {6, 10, 7}));
  EXPECT_EQ(ChooseExactSlotColors(picture, true, {6, 10, 7}, true), (TSlots{6, 10, 7}));

  TCharsetDocument doc;
  PrepareRuleDoc(doc);
  ASSERT_TRUE(ImportPicture(doc, picture, true, false));
  EXPECT_TRUE(doc.Multicolor);
  EXPECT_EQ(doc.PixelPlane, set.PixelPlane);
  EXPECT_EQ(doc.ColorRAM, set.ColorRAM);
  EXPECT_EQ(RenderDisplay(doc).Pixels, picture.Pixels);
}

TEST(ExactImportC64ColorRule, EachCellTakesTheKindThatShowsIt) {
  const struct {
    const char* name;
    std::vector<uint8_t> colors;  // of cell (0, 0), pixel by pixel, repeated
    uint8_t ramBefore;
    bool imported;
    uint8_t ramAfter;
  } cases[] = {
      {"background and a color of its own, pixel by pixel: hi-res", {6, 3}, 0, true, 3},
      {"the three shared colors and its own in pairs: multicolor", {6, 6, 10, 10, 7, 7, 3, 3},
       0, true, 11},
      {"unequal pairs of background and a shared color 0..7: hi-res", {6, 7}, 0, true, 7},
      {"pairs of background and its own color: the kind it had", {6, 6, 3, 3}, 0, true, 3},
      {"the same over a multicolor cell", {6, 6, 3, 3}, 12, true, 11},
      {"shared colors only, in pairs: multicolor, bits 0..2 kept", {6, 6, 10, 10}, 5, true, 13},
      {"shared colors only over a hi-res cell of that color", {6, 6, 7, 7}, 7, true, 7},
      {"only the background: the color RAM stays", {6}, 4, true, 4},
      {"an own color 8..15 beside three shared colors: no kind shows it",
       {6, 6, 10, 10, 7, 7, 12, 12}, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRgbImage picture(kDisplayWidth, kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x)
        picture.Set(x, y, PaletteColor(x < 8 && y < 8 ? c.colors[size_t(y * 8 + x) % c.colors.size()]
                                                      : 6));
    // Further cells in all four shared-and-own colors keep the slots at 6, 10, 7.
    for (int y = 0; y < 8; ++y)
      for (int x = 8; x < 16; ++x) picture.Set(x, y, PaletteColor(std::array{6, 10, 7, 1}[x / 2 % 4]));
    TCharsetDocument doc;
    PrepareRuleDoc(doc);
    doc.Multicolor = true;
    doc.ColorRAM[CellIndex(0, 0)] = c.ramBefore;
    ASSERT_EQ(ImportExactPicture(doc, picture, true), c.imported);
    if (!c.imported) continue;
    EXPECT_EQ(doc.ColorRAM[CellIndex(0, 0)], c.ramAfter);
    EXPECT_EQ(doc.ColorRAM[CellIndex(1, 0)], 9);
    EXPECT_EQ(RenderDisplay(doc).Pixels, picture.Pixels);
  }
}

}  // namespace
