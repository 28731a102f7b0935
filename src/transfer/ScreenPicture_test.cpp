/*
 * Feeds small drawn pictures through indexing and conversion and compares codes, colors, shared
 * colors and report with values worked out by hand. Where a result should be exact it is drawn
 * again and must equal the source pixel for pixel. Further tests cover size limits, palette
 * recognition and the merging of surplus characters. The last builds PNG files byte by byte and
 * reads them back from disk, to follow transparency from the file to the finished character.
 */
#include "transfer/ScreenPicture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <set>

#include "document/FileIO.h"
#include "transfer/PictureTestFiles_test.h"

#include "transfer/ScreenPictureTest_test.h"

namespace {

namespace fs = std::filesystem;
using K = TScreenPictureKind;

// Indexes the picture first, as the converter takes palette indices; without a transparency vector
// a null pointer is passed on.
TScreenPicture Convert(const TRgbImage& picture, TScreenPictureOptions options,
                       const std::vector<uint8_t>* transparent = nullptr) {
  return ConvertScreenPicture(IndexPicture(picture, transparent), options);
}

// Two cells side by side (16 x 8), row by row.
struct TSmallCase {
  const char* Name;
  K Kind;
  std::vector<std::string> Rows;
  int Characters;
  std::vector<int> Codes;   // the screen's codes, left to right
  std::vector<int> Colors;  // the screen's color RAM
  // Entries 1 and 2 are compared only for the kinds that show them.
  std::array<uint8_t, 3> Slots;
  int InexactCells;
};

// The left cell holds a shape in color 5, the right one nothing but background, so one character
// gets code 0 and the other the reserved 32.
const std::vector<std::string> kLetterAndEmpty = {
    "0000000000000000", "0550000000000000", "0505000000000000", "0550000000000000",
    "0505000000000000", "0550000000000000", "0000000000000000", "0000000000000000"};

// Each picture is one row of two cells, small enough to work out the expected values by hand.
TEST(ScreenPicture, SmallPicturesBecomeCellsOfTheirKind) {
  // In the multicolor case sharing 2 and 4 leaves 7 in one cell and 9 in the other, one color
  // each. Background 2 with 0 and 4 would fit as well, but 0 is used more. In the rule case 2, 4
  // and 7 could each be the cell's own color; 2 and 4 have four pixels each and 7 has two, so 7 is
  // left over and stored as 7 + 8 = 15.
  const std::vector<TSmallCase> cases = {
      {"an empty cell is the space", K::Hires, kLetterAndEmpty, 2, {0, 32}, {5, 14}, {0, 1, 2}, 0},
      {"the same shape in two colors is one character",
       K::Hires,
       {"0110000002200000", "1001000020020000", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "0110000002200000"},
       1, {0, 0}, {1, 2}, {0, 1, 2}, 0},
      {"multicolor chooses the shared colors most cells need",
       K::Multicolor,
       {"0022440000224400", "2200440022004400", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "7700000099000000"},
       1, {0, 0}, {7, 9}, {0, 2, 4}, 0},
      {"under the rule a cell of single pixels is hi-res, one of pairs multicolor",
       K::C64Rule,
       {"0303030300224400", "3030303022004400", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "0000000077000000"},
       2, {0, 1}, {3, 15}, {0, 2, 4}, 0},
      {"a third color in a hi-res cell is not exact",
       K::Hires,
       {"0000000000000000", "0110000000000000", "0120000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000"},
       2, {0, 32}, {1, 14}, {0, 1, 2}, 1},
  };
  for (const TSmallCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScreenPictureOptions options;
    options.Kind = c.Kind;
    const TRgbImage picture = PictureOfRows(c.Rows);
    const TScreenPicture r = Convert(picture, options);
    EXPECT_EQ(r.Report.Characters, c.Characters);
    EXPECT_EQ(r.Slots[0], c.Slots[0]);
    // A hi-res cell shows neither of these two slots, so their values are left unchecked there.
    if (c.Kind != K::Hires) {
      EXPECT_EQ(r.Slots[1], c.Slots[1]);
      EXPECT_EQ(r.Slots[2], c.Slots[2]);
    }
    // The size has to be right before the cells are read.
    ASSERT_EQ(r.Screen.Width(), 2);
    ASSERT_EQ(r.Screen.Height(), 1);
    for (int col = 0; col < 2; ++col) {
      EXPECT_EQ(r.Screen.At(col, 0).Code, c.Codes[size_t(col)]) << col;
      EXPECT_EQ(r.Screen.At(col, 0).Color, c.Colors[size_t(col)]) << col;
    }
    EXPECT_EQ(r.Report.InexactCells, c.InexactCells);
    // A cell with a color it cannot show does not draw back to the source, so only exact cases are
    // compared.
    if (c.InexactCells == 0) {
      EXPECT_TRUE(RenderScreen(r.Characters, r.Screen, LookOfResult(r)).Pixels == picture.Pixels);
    }
  }
}

// Color 6 occurs nowhere in the picture and 5 is the one color drawn, so slot 0 can be 6 only
// because it was given.
TEST(ScreenPicture, GivenSlotColorsAreKeptAndTransparentPixelsAreTheBackground) {
  std::vector<uint8_t> transparent;
  const TRgbImage picture = PictureOfRows(
      {"....5555", "..55..55", "........", "........", "........", "........", "........",
       "........"},
      &transparent);
  TScreenPictureOptions options;
  options.Background = 6;
  const TScreenPicture r = Convert(picture, options, &transparent);
  EXPECT_EQ(r.Slots[0], 6);
  EXPECT_EQ(r.Report.InexactCells, 0);
  // Transparent pixels become zero bits: the first row gives 00001111 and the second 00110011.
  EXPECT_EQ(r.Characters[0], 0x0F);
  EXPECT_EQ(r.Characters[1], 0x33);
  EXPECT_EQ(r.Screen.At(0, 0).Color, 5);
}

TEST(ScreenPicture, SizesThatAreNoScreenAreRefused) {
  // One case for each reason: a width and a height that are no multiple of 8, a zero, which is a
  // multiple but empty, and 8200, a multiple that is one cell too long.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{12, 8}, {8, 7}, {0, 8}, {8200, 8}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    EXPECT_THROW(CheckScreenPictureSize(w, h), EScreenPicture);
  }
  // The longest side still allowed, so the limit itself is included.
  EXPECT_NO_THROW(CheckScreenPictureSize(8192, 8));
}

TEST(ScreenPicture, EachKnownPaletteIsRecognisedAndAnOffPixelReported) {
  // Both rows hold all 16 colors. Two rows are no valid screen height, but the picture is only
  // indexed here, not converted.
  const std::vector<std::string> rows = {"0123456789abcdef", "fedcba9876543210"};
  for (const TKnownPalette& palette : KnownPalettes()) {
    SCOPED_TRACE(palette.Name);
    TRgbImage picture = PictureOfRows(rows, nullptr, palette.Colors);
    TIndexedPicture indexed = IndexPicture(picture);
    EXPECT_EQ(indexed.Palette, palette.Name);
    EXPECT_TRUE(indexed.Exact);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(indexed.At(x, 0), x);

    // The second row runs backwards, so column 3 holds color 12. Flipping the lowest bit of red
    // takes it off the palette by the smallest step, which must not change the palette found.
    TRgb off = picture.At(3, 1);
    off.r = uint8_t(off.r ^ 1);
    picture.Set(3, 1, off);
    indexed = IndexPicture(picture);
    EXPECT_EQ(indexed.Palette, palette.Name);
    EXPECT_FALSE(indexed.Exact);
    EXPECT_EQ(indexed.InexactPixels, 1);
    EXPECT_EQ(indexed.At(3, 1), 12);  // still its nearest color
  }
}

// Bases 0..255 at least three bits apart (the code in three rows), each used by several cells;
// extras one or two bits from a base, each used once. 256 bases + 12 extras: 12 merges.
TEST(ScreenPicture, BeyondTwoHundredFiftySixTheClosestAreMergedAndReported) {
  // Writing the code into three rows turns each differing bit into three differing pixels, so two
  // bases are at least 3 apart.
  TCharsetBytes set{};
  for (int k = 0; k < 256; ++k)
    for (int y = 0; y < 3; ++y) set[size_t(8 * k + y)] = uint8_t(k);
  TCharsetBytes extras{};
  for (int e = 0; e < 12; ++e) {
    // Bases 10, 17 and so on up to 87, a different one for each extra.
    const int base = 10 + 7 * e;
    for (int y = 0; y < 8; ++y) extras[size_t(8 * e + y)] = set[size_t(8 * base + y)];
    // Row 7 is blank in the bases, so the distance to the base is exactly 1 or 2. That is below
    // the 3 between bases, so the extras merge first and no two bases do.
    extras[size_t(8 * e + 7)] = e < 10 ? 0x01 : 0x03;  // one pixel off, or two
  }
  TCharScreen screen(40, 25, {0, 1});
  // Codes 0 to 231 come up four times and the rest three times. The extras later cover one use
  // each of codes 220 to 231, so each base still has at least three and wins over an extra used
  // once.
  for (int i = 0; i < 1000; ++i) screen.At(i % 40, i / 40).Code = uint8_t(i % 256);
  // The extras live in characters 0..11 of a second set: draw them in cells 988..999.
  TRgbImage picture = RenderScreen(set, screen, TCellLook{});
  TCharScreen extraScreen(12, 1, {0, 1});
  for (int e = 0; e < 12; ++e) extraScreen.At(e, 0).Code = uint8_t(e);
  const TRgbImage extraPicture = RenderScreen(extras, extraScreen, TCellLook{});
  // Column 28 of row 24 is cell 24 * 40 + 28 = 988.
  for (int e = 0; e < 12; ++e)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        picture.Set(8 * (28 + e) + x, 8 * 24 + y, extraPicture.At(8 * e + x, y));

  TScreenPictureOptions options;
  options.Background = 0;
  const TScreenPicture r = Convert(picture, options);
  // 256 bases and 12 extras, counted before merging.
  EXPECT_EQ(r.Report.DistinctCells, 268);
  EXPECT_EQ(r.Report.Characters, 256);
  EXPECT_EQ(r.Report.MergedCells, 12);
  // Ten extras lose one pixel and two lose two, 14 in all.
  EXPECT_EQ(r.Report.MergedPixels, 10 * 1 + 2 * 2);
  const std::vector<std::string> lines = DescribeScreenPicture(r.Report);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "merged: 12 cells changed, 14 pixels"),
            lines.end());
  // Every other cell is as it was.
  const TRgbImage back = RenderScreen(r.Characters, r.Screen, LookOfResult(r));
  // Counts the difference anew from the drawn result, three bytes to a pixel. If it matches the
  // reported 14, no pixel outside the merged cells has changed.
  int64_t differing = 0;
  for (size_t i = 0; i < back.Pixels.size(); i += 3)
    differing += back.Pixels[i] != picture.Pixels[i] || back.Pixels[i + 1] != picture.Pixels[i + 1];
  EXPECT_EQ(differing, 14);
}

}  // namespace

namespace {

// A PNG of 8 x 8 pixels of one color type: `sample(x, y)` gives a pixel's bytes, `extra` chunks
// (PLTE, tRNS) come before the data.
std::vector<uint8_t> SmallPng(uint8_t colorType,
                              const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra,
                              const std::function<std::vector<uint8_t>(int, int)>& sample) {
  // The eight signature bytes have to open the file; the header is built apart because its chunk
  // is written as a whole.
  std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10}, header;
  png::Put32BE(header, 8);
  png::Put32BE(header, 8);
  // After the two sizes come bit depth 8 and the color type; the zeros choose the standard
  // compression and filter methods and no interlacing.
  header.insert(header.end(), {8, colorType, 0, 0, 0});
  png::Chunk(out, "IHDR", header);
  // Written in the order given, so a caller must list PLTE before tRNS, as PNG requires.
  for (const auto& [type, data] : extra) png::Chunk(out, type, data);
  std::vector<uint8_t> rows;
  for (int y = 0; y < 8; ++y) {
    // Each row starts with its filter type; 0 means the bytes follow unfiltered.
    rows.push_back(0);
    for (int x = 0; x < 8; ++x) {
      const std::vector<uint8_t> s = sample(x, y);
      rows.insert(rows.end(), s.begin(), s.end());
    }
  }
  // This is the largest size the packed data can have. compress replaces it with the size really
  // used, and the buffer is cut to that before it becomes a chunk.
  uLongf size = compressBound(uLong(rows.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, rows.data(), uLong(rows.size()));
  packed.resize(size);
  png::Chunk(out, "IDAT", packed);
  png::Chunk(out, "IEND", {});
  return out;
}

TEST(ScreenPicture, TransparentPngPixelsAreFound) {
  // The left half is transparent in each: by alpha, by the palette's alpha, by the key color.
  const TRgb red = PaletteColor(2);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> none;
  // Alpha 0x7F and 0x80 lie on either side of half. In the palette file tRNS lists only entry 0,
  // and entries it does not list are opaque. In the third file it holds three 16-bit values, 1, 2
  // and 3, the very color of the left pixels.
  const std::vector<std::vector<uint8_t>> files = {
      SmallPng(6, none,
               [&](int x, int) { return std::vector<uint8_t>{red.r, red.g, red.b, uint8_t(x < 4 ? 0x7F : 0x80)}; }),
      SmallPng(3, {{"PLTE", {0, 0, 0, red.r, red.g, red.b}}, {"tRNS", {0}}},
               [](int x, int) { return std::vector<uint8_t>{uint8_t(x < 4 ? 0 : 1)}; }),
      SmallPng(2, {{"tRNS", {0, 1, 0, 2, 0, 3}}},
               [&](int x, int) {
                 return x < 4 ? std::vector<uint8_t>{1, 2, 3} : std::vector<uint8_t>{red.r, red.g, red.b};
               }),
  };
  // One file name serves for the three pictures, each overwriting the one before.
  const fs::path file = fs::temp_directory_path() / ("glyphorix-alpha-" + std::to_string(::getpid()) + ".png");
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    WriteFileAtomically(file.string(), files[i]);
    // Made anew for each file, so no flags carry over from the one before.
    std::vector<uint8_t> transparent;
    const TRgbImage picture = ReadScreenPictureFile(file.string(), &transparent);
    ASSERT_EQ(transparent.size(), 64u);
    // Looks at row 5 only; the samples ignore y, so the rows are alike.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(transparent[size_t(8 * 5 + x)], x < 4 ? 1 : 0) << x;
    TScreenPictureOptions options;
    options.Background = 0;
    const TScreenPicture r = ConvertScreenPicture(IndexPicture(picture, &transparent), options);
    // Row 3 of the first character: the transparent left half gives zero bits, the red right half
    // ones.
    EXPECT_EQ(r.Characters[3], 0x0F);
    EXPECT_EQ(r.Report.InexactCells, 0);
    EXPECT_EQ(r.Screen.At(0, 0).Color, 2);
  }
  fs::remove(file);
}

}  // namespace
