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
  const fs::path dir = fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad";
  if (!fs::is_directory(dir)) return names;  // the tests skip without the fixtures
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".ctm") names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TCtmProject Read(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, 1 << 20);
  return ParseCtmProject(bytes.data(), bytes.size(), path);
}

// Through the document and its native file and back out as a version 7 project, every fixture
// keeps its tiles, their colors, tags and names, and its map of tiles (read back from the
// screen's blocks, not kept beside them).
TEST(CtmTiles, EveryFixturesTilesAndTileMapGoThroughTheNativeFileIntoAWrittenProject) {
  int withTiles = 0;
  const std::vector<std::string> fixtures = ProjectFixtures();
  if (fixtures.empty()) GTEST_SKIP() << "fixtures missing";
  for (const std::string& path : fixtures) {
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
    ASSERT_TRUE(doc.Screen) << path;
    EXPECT_EQ(doc.Screen->TileGrid, (TTileGrid{read.TileWidth, read.TileHeight, 0, 0})) << path;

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
    EXPECT_TRUE(back.TilesOn) << path;
    EXPECT_EQ(back.MapWidth, read.MapWidth) << path;
    EXPECT_EQ(back.MapHeight, read.MapHeight) << path;
    EXPECT_EQ(back.Map, read.Map) << path;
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

// A document's screen goes into a written project as its map of tiles only when it is a map of
// the set's tiles; a block that matches no tile stops the project, naming the block.
TEST(CtmTiles, AWrittenProjectTakesTheMapOfTilesFromTheScreensGrid) {
  TCharsetDocument doc;
  TTileSet set;
  set.Width = 2;
  set.Height = 1;
  set.Tiles = {{{1, 2}, 0, 0, ""}, {{3, 4}, 0, 0, ""}};
  doc.Tiles = std::make_shared<const TTileSet>(set);
  doc.Screen = std::make_unique<TCharScreen>(6, 2);
  const uint8_t codes[2][6] = {{9, 3, 4, 1, 2, 9}, {9, 1, 2, 1, 2, 9}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) doc.Screen->At(x, y).Code = codes[y][x];
  EXPECT_EQ(CtmProjectOfDocument(doc).MapWidth, 0) << "no grid: no map";

  doc.Screen->TileGrid = TTileGrid{2, 1, 1, 0};
  TCtmProject p = CtmProjectOfDocument(doc);
  EXPECT_EQ(p.MapWidth, 2);  // blocks from column 1; column 5 is a block cut by the edge
  EXPECT_EQ(p.MapHeight, 2);
  EXPECT_EQ(p.Map, (std::vector<uint16_t>{1, 0, 0, 0}));
  const std::vector<uint8_t> written = WriteCtmVersion7(p);
  EXPECT_EQ(ParseCtmProject(written.data(), written.size(), "p.ctm").Map, p.Map);

  doc.Screen->At(3, 1).Code = 7;
  try {
    CtmProjectOfDocument(doc);
    ADD_FAILURE() << "a block that matches no tile is written";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write the map: the screen is a map of 2 x 1 tiles, but its block 1, 1 "
              "(cells 3, 1 to 4, 1) matches no tile");
  }
}

}  // namespace
