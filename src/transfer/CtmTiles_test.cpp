#include "transfer/CtmTiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/CharsetFile.h"
#include "document/FileIO.h"
#include "transfer/CharPadImport.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ProjectFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad"))
    if (entry.path().extension() == ".ctm") names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TCtmProject Read(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, 1 << 20);
  return ParseCtmProject(bytes.data(), bytes.size(), path);
}

// Through the document and its native file and back out as a version 7 project, every fixture
// keeps its tiles, their colors, tags and names.
TEST(CtmTiles, EveryFixturesTilesGoThroughTheNativeFileIntoAWrittenProject) {
  int withTiles = 0;
  for (const std::string& path : ProjectFixtures()) {
    const TCtmProject read = Read(path);
    TCharsetDocument doc;
    ApplyCharPadProject(doc, KeepCharPadCharacters(read, {}, path));
    if (!read.TileCount()) {
      EXPECT_FALSE(doc.Tiles) << path;
      continue;
    }
    ++withTiles;
    ASSERT_TRUE(doc.Tiles) << path;
    EXPECT_EQ(doc.Tiles->Count(), read.TileCount()) << path;
    EXPECT_EQ(doc.Tiles->ColoredPerTile, read.Coloring == cpcPerTile) << path;

    TC64CharsetFile file;
    file.CopyFrom(doc);
    const std::vector<uint8_t> native = file.Encode();
    TC64CharsetFile loadedFile;
    loadedFile.Decode(native.data(), native.size());
    TCharsetDocument loaded;
    loadedFile.ApplyTo(loaded);
    const std::vector<uint8_t> written = WriteCtmVersion7(CtmProjectOfDocument(loaded));
    const TCtmProject back = ParseCtmProject(written.data(), written.size(), "back.ctm");
    EXPECT_EQ(back.TileWidth, read.TileWidth) << path;
    EXPECT_EQ(back.TileHeight, read.TileHeight) << path;
    EXPECT_EQ(back.TileCells, read.TileCells) << path;
    EXPECT_EQ(back.TileTags, read.TileTags) << path;
    EXPECT_EQ(back.TileNames, read.TileNames) << path;
    if (read.Coloring == cpcPerTile) {
      EXPECT_EQ(back.Coloring, cpcPerTile) << path;
      std::vector<uint8_t> colors = read.TileColors;
      for (uint8_t& c : colors) c &= 0x0F;
      EXPECT_EQ(back.TileColors, colors) << path;
    }
  }
  EXPECT_GE(withTiles, 10) << "the fixtures with tiles were all read";
}

TEST(CtmTiles, CellsFollowTheCharactersKept) {
  TCtmProject p;
  p.TilesOn = true;
  p.TileWidth = 2;
  p.TileHeight = 1;
  p.TileCells = {0, 5, 260, 6};
  p.TileNames = {std::string("a\0b", 3), std::string(40, 'x')};
  p.TileTags = {1, 2};
  const TSharedTileSet set = TileSetOfProject(p, 5, 256);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Tiles[0].Cells, (std::vector<uint8_t>{0, 0}));  // 0 is not kept
  EXPECT_EQ(set->Tiles[1].Cells, (std::vector<uint8_t>{255, 1}));
  EXPECT_EQ(TileSetOfProject(p, 5, 200)->Tiles[1].Cells, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(set->Tiles[0].Name, "ab");
  EXPECT_EQ(set->Tiles[1].Name, std::string(32, 'x'));
  EXPECT_TRUE(IsValidTileSet(*set));

  p.TileWidth = 11;  // wider than a document's tile
  p.TileCells.assign(22, 0);
  EXPECT_FALSE(TileSetOfProject(p, 0, 256));
}

}  // namespace
