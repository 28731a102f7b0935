/*
 * Tests the export from normalizing up to the written file. Small documents are built with a few
 * known characters, colors and tiles, and the expected bytes are looked up at offsets worked out
 * from the block sizes. One fixture writes real files, to check the modified flag on failure and
 * success, and the last test covers the label and segment name rules.
 */
#include "transfer/CharsetExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "testing/FileTest.h"
#include "transfer/SourceExport.h"

namespace fs = std::filesystem;

namespace {

// Gives character c the eight bytes of `pattern`.
void SetCharacter(TCharsetDocument& doc, int c, uint8_t pattern) {
  // The set is changed by unpacking a whole packed copy, so the other 255 characters keep their
  // bytes.
  TCharsetBytes bytes = doc.PackCharset();
  for (int k = 0; k < 8; ++k) bytes[8 * c + k] = pattern;
  doc.UnpackCharset(bytes);
}

// 256 distinct characters: character c has bytes c, 0, 0, ...
void MakeDistinct(TCharsetDocument& doc) {
  TCharsetBytes bytes{};
  for (int c = 0; c < 256; ++c) bytes[8 * c] = uint8_t(c);
  doc.UnpackCharset(bytes);
}

TEST(NormalizeCharset, KeepsTheFirstOccurrenceOfEachCharacter) {
  // All 256 characters of a new document are blank and therefore equal, so a single one is left
  // and every code maps to 0.
  TCharsetDocument empty;
  TNormalizedCharset n = NormalizeCharset(empty);
  EXPECT_EQ(n.Count, 1);
  EXPECT_EQ(n.Charset, TCharsetBytes{});
  EXPECT_EQ(n.ScreenMap, (std::array<uint8_t, 256>{}));

  TCharsetDocument distinct;
  MakeDistinct(distinct);
  n = NormalizeCharset(distinct);
  EXPECT_EQ(n.Count, 256);
  EXPECT_EQ(n.Charset, distinct.PackCharset());
  for (int c = 0; c < 256; ++c) ASSERT_EQ(n.ScreenMap[c], c);

  // Characters 0 and 5 equal, all others distinct.
  TCharsetBytes bytes = distinct.PackCharset();
  // The first byte of character 5 was its only nonzero one, so clearing it makes the character
  // equal to character 0.
  bytes[8 * 5] = 0;
  distinct.UnpackCharset(bytes);
  n = NormalizeCharset(distinct);
  EXPECT_EQ(n.Count, 255);
  // Code 5 shares number 0, and every later code moves down by one: 6 becomes 5 and 255 becomes
  // 254.
  EXPECT_EQ(n.ScreenMap[5], 0);
  EXPECT_EQ(n.ScreenMap[6], 5);
  EXPECT_EQ(n.ScreenMap[255], 254);
  EXPECT_EQ(n.Charset[8 * 5], 6);  // character 6 moved up
  EXPECT_EQ(n.Charset[8 * 254], 255);
  EXPECT_EQ(n.Charset[8 * 255], 0);  // the unused tail stays 0
}

TEST(ExportCharset, LayoutAndSizeOfEachOption) {
  TCharsetDocument doc;
  SetCharacter(doc, 1, 0xAA);
  SetCharacter(doc, 2, 0xAA);  // repeats character 1
  SetCharacter(doc, 3, 0x55);
  // One marked color cell and one marked row in each line color slot let the checks below tell the
  // blocks and their inner order apart.
  doc.ColorRAM[CellIndex(3, 1)] = 9;  // row-major byte 32 * 1 + 3
  doc.LineColors[0][0] = 1;
  doc.LineColors[1][63] = 2;
  doc.LineColors[2][10] = 3;

  // The options are filled by position: format, normalize, screen data, color RAM, line colors,
  // start address. The fields after these keep their defaults, so a new field put among the first
  // six would shift the values here.
  const struct {
    TExportOptions options;
    size_t size;
  } cases[] = {
      {{efRaw, false, false, false, false, 0x4000}, 2048},
      {{efPRG, false, false, false, false, 0x4000}, 2050},
      {{efPRG, true, true, true, true, 0x4000}, 2754},
      {{efRaw, false, true, false, false, 0}, 2304},
      {{efRaw, false, false, true, false, 0}, 2304},
      {{efRaw, false, false, false, true, 0}, 2240},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildCharsetExport(doc, c.options).size(), c.size);

  const std::vector<uint8_t> all = BuildCharsetExport(doc, {efPRG, true, true, true, true, 0x4000});
  EXPECT_EQ(all[0], 0x00);
  EXPECT_EQ(all[1], 0x40);
  EXPECT_EQ(all[2 + 8 * 1], 0xAA);  // normalized: 0 empty, 1 = 0xAA, 2 = 0x55
  EXPECT_EQ(all[2 + 8 * 2], 0x55);
  EXPECT_EQ(all[2 + 8 * 3], 0x00);
  // The blocks begin at 2050, 2306 and 2562, each offset including the load address.
  const size_t screen = 2 + 2048, color = screen + 256, lines = color + 256;
  // Code 2 repeats character 1 and so shares its number, which leaves number 2 for code 3.
  EXPECT_EQ(all[screen + 2], 1);
  EXPECT_EQ(all[screen + 3], 2);
  EXPECT_EQ(all[screen + 4], 0);  // empty, like character 0
  EXPECT_EQ(all[color + 32 * 1 + 3], 9);
  EXPECT_EQ(all[lines + 0], 1);
  // Each slot takes 64 bytes, so row 63 of slot 1 is byte 127 of the block and row 10 of slot 2 is
  // byte 138.
  EXPECT_EQ(all[lines + 64 + 63], 2);
  EXPECT_EQ(all[lines + 128 + 10], 3);

  // Without Normalize the screen data count 0..255 even where characters repeat.
  const std::vector<uint8_t> plain = BuildCharsetExport(doc, {efRaw, false, true, false, false, 0});
  // Without normalizing, the repeated character 2 still stands at its own place.
  EXPECT_EQ(plain[8 * 2], 0xAA);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(plain[2048 + c], c);
}

TEST(ExportCharset, LoadAddressIsLowByteFirstOfItsLow16Bits) {
  TCharsetDocument doc;
  const struct {
    int64_t address;
    uint8_t low, high;
  } cases[] = {{0x4000, 0x00, 0x40}, {2049, 0x01, 0x08}, {0x12345, 0x45, 0x23}, {-1, 0xFF, 0xFF}};
  for (const auto& c : cases) {
    const auto bytes = BuildCharsetExport(doc, {efPRG, false, false, false, false, c.address});
    EXPECT_EQ(bytes[0], c.low) << c.address;
    EXPECT_EQ(bytes[1], c.high) << c.address;
  }
}

using ExportCharsetFile = TFileTest;

TEST_F(ExportCharsetFile, WritesTheFileAndClearsModifiedOnlyOnSuccess) {
  const fs::path dir = Dir;
  TCharsetDocument doc;
  doc.SetBit(0, 0, 1);
  ASSERT_TRUE(doc.Modified());
  // The directory "no" is missing, so the write fails and the flag has to survive.
  EXPECT_THROW(ExportCharset(doc, (dir / "no" / "such.prg").string(), {}), EFileError);
  EXPECT_TRUE(doc.Modified());
  ExportCharset(doc, (dir / "a.prg").string(), {});
  EXPECT_FALSE(doc.Modified());
  // The limit of 4096 leaves ample room for the 2050 bytes of a PRG with default options.
  const std::vector<uint8_t> file = ReadFileBytes((dir / "a.prg").string(), 4096);
  EXPECT_EQ(file, BuildCharsetExport(doc, {}));
  // Byte 2 is the first after the load address; the pixel set above is the leftmost of character
  // 0, the highest bit of its first row.
  EXPECT_EQ(file[2], 0x80);
}

}  // namespace

namespace {

// The tiles come last, a byte a cell as CharPad writes them, and follow the set when it is
// normalized.
TEST(ExportCharset, TilesComeLastAndFollowANormalizedSet) {
  TCharsetDocument doc;
  SetCharacter(doc, 5, 0x18);
  auto tiles = std::make_shared<TTileSet>();
  tiles->Width = 2;
  tiles->Height = 1;
  // The two tiles mirror each other, so a wrong order of cells or of tiles would show in the four
  // bytes.
  tiles->Tiles = {TTile{{5, 0}, 0, 0, ""}, TTile{{0, 5}, 0, 0, ""}};
  doc.Tiles = tiles;
  TExportOptions options;
  options.Format = efRaw;
  EXPECT_EQ(BuildCharsetExport(doc, options).size(), 2048u) << "only when asked";
  options.Tiles = true;
  options.ColorRAM = true;
  std::vector<uint8_t> bytes = BuildCharsetExport(doc, options);
  // Color RAM is switched on too, to show that the tiles follow the other blocks and do not come
  // straight after the charset.
  ASSERT_EQ(bytes.size(), 2048u + 256u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{5, 0, 0, 5}));

  options.Normalize = true;  // character 0 stays first, 5 becomes 1
  bytes = BuildCharsetExport(doc, options);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 1}));

  // The same options as source text: the comment on the tiles must give 2 tiles of 2 cells as 4
  // bytes.
  options.Format = efAcme;
  const std::string source = BuildSourceExport(doc, options);
  EXPECT_NE(source.find("tiles: 4 bytes, 2 x 1 character codes for each tile, row by row"),
            std::string::npos)
      << source;
}

}  // namespace

TEST(SourceNames, LabelPrefixesAndSegmentsAreAsciiIdentifiers) {
  struct {
    const char* name;
    // "_local" is the one row where the two rules differ. The name ending in bytes 0xC3 0xA9 fails
    // both, since neither byte is an ASCII letter, digit or underscore.
    bool prefix, segment;
  } cases[] = {{"level", true, true},         {"L2_", true, true},    {"_local", false, true},
               {"2nd", false, false},         {"", false, false},     {"a-b", false, false},
               {"caf\xc3\xa9", false, false}, {"RODATA", true, true}, {"a b", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsLabelPrefix(c.name), c.prefix) << c.name;
    EXPECT_EQ(IsSegmentName(c.name), c.segment) << c.name;
  }
}
