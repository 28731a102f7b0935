/*
 * Checks the import from raw bytes to the finished document, and the color files in both
 * directions. Input comes from fixture files, whose checks are skipped when the files are absent,
 * and from projects that Version5 and Version7 assemble byte by byte. The refusal tests damage
 * those built projects at fixed offsets, so a change to either builder's layout moves the bytes
 * they aim at. Colors are compared through CellColorOf, which looks a cell up by the character it
 * shows and so works in every view mode.
 */
#include "transfer/CharPadImport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "document/FileIO.h"
#include "testing/FileTest.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty vector instead of an exception, which callers take as the sign to
// skip their checks.
std::vector<uint8_t> Fixture(const std::string& name) {
  const fs::path path = fs::path(GLYPHORIX_FIXTURES_DIR) / name;
  if (!fs::exists(path)) return {};
  return ReadFileBytes(path.string(), 1 << 20);
}

std::string FixturePath(const std::string& name) {
  return (fs::path(GLYPHORIX_FIXTURES_DIR) / name).string();
}

// The color RAM value of the cell that shows character c in the document's view mode.
uint8_t CellColorOf(const TCharsetDocument& doc, int c) {
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row)
      if (CharacterAtCell(doc.ViewMode(), col, row) == c) return doc.ColorRAM[CellIndex(col, row)];
  // Imported colors are masked to 0..15, so 0xFF matches none of them and a character that no cell
  // shows fails the comparison.
  return 0xFF;
}

TEST(CharPadFixtures, Version7EqualsTheGamesCharacterSetAndItsColors) {
  const std::vector<uint8_t> chars = Fixture("gyrorun_gamechars.bin");
  const std::vector<uint8_t> attribs = Fixture("gyrorun_gameattribs.bin");
  if (chars.empty() || attribs.empty()) GTEST_SKIP() << "fixtures missing";
  ASSERT_EQ(chars.size(), 2048u);
  ASSERT_EQ(attribs.size(), 256u);
  TCharsetDocument doc;
  // Starting from one uniform color and a set Modified flag makes sure that the colors and the
  // cleared flag seen below come from the import.
  doc.FillColorRAM(1);
  doc.SetModified();
  const TCharPadProject p = ImportCharPadFile(doc, FixturePath("gyrorun_game_graphics10.ctm"));
  EXPECT_EQ(p.Version, 7);
  EXPECT_EQ(p.CharacterCount, 256);
  EXPECT_EQ(p.Coloring, cpcPerCharacter);
  EXPECT_EQ(p.TileCount, 0);
  EXPECT_TRUE(p.HasMap);
  EXPECT_EQ(p.MapWidth, 40);
  EXPECT_EQ(p.MapHeight, 25);

  const TCharsetBytes packed = doc.PackCharset();
  EXPECT_TRUE(std::equal(chars.begin(), chars.end(), packed.begin()));
  for (int c = 0; c < 256; ++c) ASSERT_EQ(CellColorOf(doc, c), attribs[c] & 0x0F) << c;
  EXPECT_TRUE(doc.Multicolor);
  EXPECT_EQ(doc.SlotColor(0), 0);
  EXPECT_EQ(doc.SlotColor(1), 10);
  EXPECT_EQ(doc.SlotColor(2), 7);
  EXPECT_FALSE(doc.Modified());
}

TEST(CharPadFixtures, Version5Has254CharactersTheirColorsAndAMap) {
  const std::vector<uint8_t> file = Fixture("gyrorun_test_prototype_level_v5.ctm");
  if (file.empty()) GTEST_SKIP() << "fixture missing";
  // The size is the sum of the blocks: 20 header bytes, 254 * 8 = 2032 of images, 254 attributes
  // and 40 * 25 map cells of 2 bytes, 4306 in all. The offsets used below rest on this layout.
  ASSERT_EQ(file.size(), 4306u);
  // In a view mode other than 1x1 the color follows the character, not the cell index.
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  const TCharPadProject p =
      ImportCharPadFile(doc, FixturePath("gyrorun_test_prototype_level_v5.ctm"));
  EXPECT_EQ(p.Version, 5);
  EXPECT_EQ(p.CharacterCount, 254);
  EXPECT_EQ(p.Coloring, cpcPerCharacter);
  EXPECT_EQ(p.TileCount, 0);
  EXPECT_EQ(p.MapWidth, 40);
  EXPECT_EQ(p.MapHeight, 25);
  const TCharsetBytes packed = doc.PackCharset();
  EXPECT_TRUE(std::equal(file.begin() + 20, file.begin() + 20 + 254 * 8, packed.begin()));
  EXPECT_TRUE(std::all_of(packed.begin() + 254 * 8, packed.end(), [](uint8_t b) { return !b; }));
  for (int c = 0; c < 254; ++c) ASSERT_EQ(CellColorOf(doc, c), file[20 + 254 * 8 + c] & 0x0F) << c;
  // The two characters the project lacks get the project's character color.
  EXPECT_EQ(CellColorOf(doc, 254), 9);
  EXPECT_EQ(CellColorOf(doc, 255), 9);
  EXPECT_TRUE(doc.Multicolor);
  EXPECT_EQ(doc.SlotColor(0), 0);
  EXPECT_EQ(doc.SlotColor(1), 12);
  EXPECT_EQ(doc.SlotColor(2), 15);
}

// --- projects built here ---

void Put16(std::vector<uint8_t>& out, int value) {
  // Low byte first: 299, the stored form of 300 characters, becomes 0x2B 0x01.
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

// A version 5 project of n characters (image bytes c, attribute c % 16 | material), a 2 x 1 map.
std::vector<uint8_t> Version5(int n, uint8_t coloring = 2, uint8_t flags = 0, int tiles = 1,
                              int tileW = 0, int tileH = 0) {
  // The header takes 20 bytes: the character color is byte 7, coloring byte 8 and flags byte 9,
  // then come the character count at 10, the tile count at 12, the tile size at 14 and 15, and map
  // width and height at 16 and 18. Both counts are stored less one.
  std::vector<uint8_t> f = {'C', 'T', 'M', 5, 6, 2, 3, 4, coloring, flags};
  Put16(f, n - 1);
  Put16(f, tiles - 1);
  f.push_back(uint8_t(tileW));
  f.push_back(uint8_t(tileH));
  Put16(f, 2);
  Put16(f, 1);
  // Eight equal bytes make each image recognizable by its character number, modulo 256.
  for (int c = 0; c < n; ++c) f.insert(f.end(), 8, uint8_t(c));
  for (int c = 0; c < n; ++c) f.push_back(uint8_t(c % 16));
  // Flag bit 0 turns tiles on. Their cells, 2 bytes each, are written only while bit 1 is clear,
  // and coloring 1 adds one byte per tile. Five tiles of 2 x 3 with coloring 1 thus take 60 + 5
  // bytes.
  if (flags & 1) {
    if (!(flags & 2)) f.insert(f.end(), size_t(tiles) * tileW * tileH * 2, 0);
    if (coloring == 1) f.insert(f.end(), size_t(tiles), 0);
  }
  f.insert(f.end(), 4, 0);
  return f;
}

// A version 7 project of n characters; tiles 0 means none.
std::vector<uint8_t> Version7(int n, int tiles = 0) {
  // This header is 12 bytes long, with the character color at 8 and the coloring at 9. The first
  // block marker therefore sits at 12, the character count at 14 and the images from 16 on.
  std::vector<uint8_t> f = {'C', 'T', 'M', 7, 11, 12, 13, 14, 5, 2, 1, uint8_t(tiles ? 1 : 0)};
  f.insert(f.end(), {0xDA, 0xB0});
  Put16(f, n - 1);
  for (int c = 0; c < n; ++c) f.insert(f.end(), 8, uint8_t(c));
  f.insert(f.end(), {0xDA, 0xB1});
  // The high nibble gives every character material 3, which is what makes HasMaterials true.
  for (int c = 0; c < n; ++c) f.push_back(uint8_t(0x30 | (c % 16)));
  // Block numbers run on without gaps, so the map is block 0xB2 in a project without tiles and
  // 0xB5 after the tile, tag and name blocks.
  uint8_t block = 0xB2;
  if (tiles) {
    f.insert(f.end(), {0xDA, block++});
    Put16(f, tiles - 1);
    f.insert(f.end(), {2, 2});
    // Each tile has 2 x 2 cells of 2 bytes, hence 8 bytes.
    f.insert(f.end(), size_t(tiles) * 8, 0);
    f.insert(f.end(), {0xDA, block++});  // tags
    f.insert(f.end(), size_t(tiles), 0);
    f.insert(f.end(), {0xDA, block++});  // names, one a tile
    for (int t = 0; t < tiles; ++t) f.insert(f.end(), {uint8_t('a' + t), 0});
  }
  f.insert(f.end(), {0xDA, block});
  Put16(f, 3);
  Put16(f, 2);
  f.insert(f.end(), 12, 0);
  return f;
}

TEST(CharPadImport, BuiltProjectsOfEachLayout) {
  {
    const std::vector<uint8_t> f = Version5(3, 0, 4);
    const TCharPadProject p = ParseCharPadProject(f.data(), f.size(), "a.ctm");
    EXPECT_EQ(p.CharacterCount, 3);
    EXPECT_TRUE(p.Multicolor);
    EXPECT_EQ(p.Coloring, cpcGlobal);
    EXPECT_EQ(p.CharacterColorOf(1), 4);  // global coloring: the project's character color
    EXPECT_EQ(p.Characters[2 * 8], 2);
  }
  {
    const std::vector<uint8_t> f = Version5(300, 1, 1, 5, 2, 3);
    const TCharPadProject p = ParseCharPadProject(f.data(), f.size(), "a.ctm");
    EXPECT_EQ(p.CharacterCount, 300);
    EXPECT_EQ(p.TileCount, 5);
    EXPECT_EQ(p.TileWidth, 2);
    EXPECT_EQ(p.TileHeight, 3);
    // Character 255 is the last one inside the default range; the project's characters 256 to 299
    // are not kept.
    EXPECT_EQ(p.Characters[255 * 8], 255);
    EXPECT_EQ(p.CharacterColorOf(7), 4);  // per tile: the project's character color
  }
  // Both forms are needed because the tile blocks change the number and the position of the map
  // block.
  for (int tiles : {0, 3}) {
    const std::vector<uint8_t> f = Version7(10, tiles);
    const TCharPadProject p = ParseCharPadProject(f.data(), f.size(), "a.ctm");
    EXPECT_EQ(p.TileCount, tiles);
    EXPECT_EQ(p.MapWidth, 3);
    EXPECT_EQ(p.MapHeight, 2);
    EXPECT_TRUE(p.HasMaterials);
    EXPECT_EQ(p.CharacterColorOf(9), 9);
    EXPECT_EQ(p.CharacterColorOf(10), 5);  // past the project's characters
    TCharsetDocument doc;
    ApplyCharPadProject(doc, p);
    EXPECT_EQ(doc.SlotColor(0), 11);
    EXPECT_EQ(doc.SlotColor(1), 12);
    EXPECT_EQ(doc.SlotColor(2), 13);
  }
}

TEST(CharPadImport, OnlyAMulticolorProjectColoredPerCharacterTurnsTheC64ColorRuleOn) {
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool rule;
  } cases[] = {
      {"multicolor, per character", Version5(3, 2, 4), true},
      {"multicolor, global color", Version5(3, 0, 4), false},
      {"multicolor, per tile", Version5(3, 1, 5, 2, 1, 1), false},
      {"hi-res, per character", Version5(3, 2, 0), false},
      {"the game's project (version 7)", Fixture("gyrorun_game_graphics10.ctm"), true},
      {"the game's level (version 5)", Fixture("gyrorun_test_prototype_level_v5.ctm"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file.empty()) {
      std::printf("fixture missing: %s not checked\n", c.name);
      continue;
    }
    // Starting from either value shows that the import sets the rule and also clears it, rather
    // than leaving what the document had.
    for (const bool before : {false, true}) {
      TCharsetDocument doc;
      doc.C64ColorRule = before;
      ApplyCharPadProject(doc, ParseCharPadProject(c.file.data(), c.file.size(), "a.ctm"));
      EXPECT_EQ(doc.C64ColorRule, c.rule);
    }
  }
}

TEST(CharPadImport, HostileFilesAreRefusedNamingTheFile) {
  struct TCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
  };
  const TCase cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }},
      {"not a project",
       [] {
         return std::vector<uint8_t>{'C', 'T', 'X', 5};
       }},
      {"signature only",
       [] {
         return std::vector<uint8_t>{'C', 'T', 'M'};
       }},
      {"version 4",
       [] {
         auto f = Version5(1);
         f[3] = 4;
         return f;
       }},
      {"version 8",
       [] {
         auto f = Version7(1);
         // The importer covers versions 5 to 9, so it is version 7's layout under the number 8
         // that is refused here, not the number itself.
         f[3] = 8;
         return f;
       }},
      {"v5 header cut",
       [] {
         auto f = Version5(1);
         // One byte short of the 20-byte header.
         f.resize(19);
         return f;
       }},
      {"v5 count too large",
       [] {
         auto f = Version5(2);
         // The count field now reads 0xFFFF, a claim of 65536 characters in a file that holds 2.
         f[10] = 0xFF;
         f[11] = 0xFF;
         return f;
       }},
      {"v5 map cut",
       [] {
         auto f = Version5(2);
         f.pop_back();
         return f;
       }},
      {"v5 map too large",
       [] {
         auto f = Version5(2);
         // This is the high byte of the map width, so the width becomes 0xFF02 = 65282 cells with
         // only 4 bytes of map present.
         f[17] = 0xFF;
         return f;
       }},
      {"v5 tiles cut",
       [] {
         auto f = Version5(2, 2, 1, 4, 8, 8);
         // Ten bytes are the 4 of the map and the last 6 of the 4 * 64 * 2 = 512 bytes of tile
         // cells, so the cut falls inside the tiles.
         f.resize(f.size() - 10);
         return f;
       }},
      {"v5 coloring 3", [] { return Version5(2, 3); }},
      {"v6 header cut", [] { return std::vector<uint8_t>{'C', 'T', 'M', 6, 0, 0, 0}; }},
      {"v7 no character block",
       [] {
         auto f = Version7(2);
         f[12] = 0;
         return f;
       }},
      {"v7 character count too large",
       [] {
         auto f = Version7(2);
         // The low byte of the count: 255 + 1 = 256 characters are claimed where 2 exist.
         f[14] = 0xFF;
         return f;
       }},
      {"v7 attributes missing",
       [] {
         auto f = Version7(2);
         // Ends the file right after the header, the marker with its count, and two images.
         f.resize(12 + 4 + 16);
         return f;
       }},
      {"v7 map cut",
       [] {
         auto f = Version7(2);
         f.pop_back();
         return f;
       }},
      {"v7 map missing",
       [] {
         auto f = Version7(2, 2);
         // The whole map block is 18 bytes: marker 2, width and height 4, cells 12.
         f.resize(f.size() - 18);
         return f;
       }},
      {"v7 tiles too large",
       [] {
         auto f = Version7(2, 2);
         // The sum walks past the header, marker and count, images, attribute marker, two
         // attributes and the tile marker to offset 38, the low byte of the tile count, which then
         // claims 256 tiles.
         f[12 + 4 + 16 + 2 + 2 + 2] = 0xFF;
         return f;
       }},
  };
  for (const TCase& c : cases) {
    const std::vector<uint8_t> f = c.make();
    // Only EFileError is caught, so an exception of another type fails the test just as an
    // accepted file does.
    try {
      ParseCharPadProject(f.data(), f.size(), "bad.ctm");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const EFileError& e) {
      EXPECT_NE(std::string(e.what()).find("\"bad.ctm\""), std::string::npos) << c.name;
    }
  }
}

// A project cut short says which block it was cut in; one without tiles never speaks of tiles.
TEST(CharPadImport, ACutProjectNamesTheBlockThatIsCutShort) {
  auto cut = [](std::vector<uint8_t> f, size_t drop) {
    f.resize(f.size() - drop);
    return f;
  };
  auto v6 = [](std::vector<uint8_t> f) {
    // Version 7's 12-byte header made version 6's 10 bytes: flags at $09, no tiles.
    f.erase(f.begin() + 10, f.begin() + 12);
    f[3] = 6;
    // Once two bytes are erased, offsets 8 and 9 still hold version 7's character color and
    // coloring, so both have to be overwritten.
    f[8] = 2;  // coloring per character
    f[9] = 1;  // multicolor, no tiles
    return f;
  };
  const size_t map = 2 + 4 + 12;  // marker, width and height, 3 x 2 cells
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* says;
  } cases[] = {
      {"v7 without its map", cut(Version7(2), map), "the file ends before the map block"},
      {"v7 map marker only", cut(Version7(2), map - 2), "the file ends inside the map block"},
      {"v7 map cut", cut(Version7(2), 1), "the file ends inside the map block (3 x 2 claimed)"},
      {"v7 map and more",
       [] {
         auto f = Version7(2);
         f.push_back(0);
         return f;
       }(),
       "the file goes on for 1 bytes after the map block"},
      {"v6 without its map", cut(v6(Version7(2)), map), "the file ends before the map block"},
      {"v6 map cut", cut(v6(Version7(2)), 3), "the file ends inside the map block (3 x 2 claimed)"},
      {"v7 tiles without the map", cut(Version7(2, 2), map), "the map block is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseCharPadProject(c.file.data(), c.file.size(), "cut.ctm");
      ADD_FAILURE() << "accepted";
    } catch (const EFileError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      // The case name steers this check: a name containing "tiles" lets the message mention them,
      // so renaming a case can switch the check on or off.
      if (std::string(c.name).find("tiles") == std::string::npos) {
        EXPECT_EQ(what.find("tile"), std::string::npos) << what;
      }
    }
  }
  // The uncut version 6 project has to parse, which shows that the cases above fail because of the
  // cut and not because of the conversion.
  const std::vector<uint8_t> whole6 = v6(Version7(2));
  EXPECT_EQ(ParseCharPadProject(whole6.data(), whole6.size(), "v6.ctm").MapWidth, 3);
}

class CharPadFiles : public TFileTest {};

TEST_F(CharPadFiles, AFailedImportLeavesTheDocumentAndAPipeIsRefused) {
  const std::string bad = PathOf("bad.ctm");
  std::vector<uint8_t> f = Version7(4);
  // Losing the last map byte makes the project fail at its very end, after the characters and
  // colors have gone by.
  f.pop_back();
  WriteAll(bad, f);
  TCharsetDocument doc;
  doc.PixelPlane[5] = 1;
  doc.FillColorRAM(7);
  EXPECT_THROW(ImportCharPadFile(doc, bad), EFileError);
  EXPECT_EQ(doc.PixelPlane[5], 1);
  EXPECT_EQ(doc.ColorRAM[3], 7);

  // Opening a pipe for reading normally blocks until a writer appears, and there is none here, so
  // the test finishes only if the import refuses the pipe without waiting.
  const std::string fifo = PathOf("pipe.ctm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(ImportCharPadFile(doc, fifo), EFileError);
}

TEST_F(CharPadFiles, ColorFilesRoundTripInEveryViewMode) {
  const std::vector<uint8_t> attribs = Fixture("gyrorun_gameattribs.bin");
  if (attribs.empty()) GTEST_SKIP() << "fixture missing";
  for (TCharsetViewMode mode : {csvm1x1, csvm1x2, csvm2x1, csvm2x2}) {
    TCharsetDocument doc;
    doc.SetViewMode(mode);
    doc.FillColorRAM(1);
    const std::vector<uint8_t> read = ReadColorFile(FixturePath("gyrorun_gameattribs.bin"));
    ASSERT_EQ(read.size(), 256u);
    EXPECT_TRUE(ApplyCharacterColors(doc, read.data(), read.size()));
    EXPECT_TRUE(doc.Modified());
    for (int c = 0; c < 256; ++c) ASSERT_EQ(CellColorOf(doc, c), attribs[c] & 0x0F) << c;
    const std::string out = PathOf("colors.bin");
    ExportColorFile(doc, out);
    const std::vector<uint8_t> written = ReadAll(out);
    ASSERT_EQ(written.size(), 256u);
    // The fixture's high nibbles are masked off because an exported file carries colors only.
    for (int c = 0; c < 256; ++c) ASSERT_EQ(written[c], attribs[c] & 0x0F) << c;
    // The same colors again change nothing.
    doc.ClearModified();
    EXPECT_FALSE(ApplyCharacterColors(doc, read.data(), read.size()));
    EXPECT_FALSE(doc.Modified());
  }
}

TEST_F(CharPadFiles, ColorFilesOfTheWrongSize) {
  WriteAll(PathOf("empty.bin"), {});
  // One byte over the 256 allowed.
  WriteAll(PathOf("long.bin"), std::vector<uint8_t>(257, 1));
  WriteAll(PathOf("short.bin"), {2, 3});
  EXPECT_THROW(ReadColorFile(PathOf("empty.bin")), EFileError);
  EXPECT_THROW(ReadColorFile(PathOf("long.bin")), EFileError);
  TCharsetDocument doc;
  doc.FillColorRAM(9);
  const std::vector<uint8_t> shortFile = ReadColorFile(PathOf("short.bin"));
  // Only characters 0 and 1 are covered by the two bytes, so character 2 must keep the 9 it was
  // filled with.
  ApplyCharacterColors(doc, shortFile.data(), shortFile.size());
  EXPECT_EQ(CellColorOf(doc, 0), 2);
  EXPECT_EQ(CellColorOf(doc, 1), 3);
  EXPECT_EQ(CellColorOf(doc, 2), 9);
}

}  // namespace
