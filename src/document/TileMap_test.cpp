/*
 * Checks how a screen is read as tiles, from snapping a cell to its block and matching characters
 * and colors to the grid's file part and its undo records. The helpers build a small two-tile set,
 * paint blocks onto a screen and save a document to bytes, so the tests can compare maps and files
 * whole. TileMapOf and MatchTileBlock are run on the same screens and must agree. The file tests
 * depend on the byte layout of the part, which they write out by hand.
 */
#include "document/TileMap.h"

#include <gtest/gtest.h>

#include "document/CharsetFile.h"
#include "document/DocumentState.h"
#include "document/ScreenEdit.h"

namespace {

// Two 2 x 3 tiles: 0 of characters 1..6, 1 of characters 10..15.
TTileSet TwoTiles() {
  // ColoredPerTile stays false here, so the colors 4 and 9 take no part in matching until a test
  // turns it on.
  TTileSet set;
  set.Width = 2;
  set.Height = 3;
  set.Tiles = {{{1, 2, 3, 4, 5, 6}, 4, 0, ""}, {{10, 11, 12, 13, 14, 15}, 9, 0, ""}};
  return set;
}

// Tile t's characters into the block with its top-left at (left, top), in `color`.
void PutBlock(TCharScreen& screen, const TTileSet& set, int t, int left, int top,
              uint8_t color = 1) {
  for (int y = 0; y < set.Height; ++y)
    for (int x = 0; x < set.Width; ++x) screen.At(left + x, top + y) = {set.At(t, x, y), color};
}

TEST(TileMap, SnapToGridFindsTheBlockOnEitherSideOfTheOrigin) {
  // Cells before the origin must round down, not towards zero: for cell 1 in blocks of 3 from 2
  // the distance is -1, the quotient -((2 + 1) / 3) = -1, and the block starts at 2 - 3 = -1.
  const struct {
    int at, side, origin, want;
  } cases[] = {{0, 2, 0, 0},  {1, 2, 0, 0},  {5, 3, 0, 3},   {5, 3, 2, 5},   {4, 3, 2, 2},
               {1, 3, 2, -1}, {0, 3, 2, -1}, {-1, 2, 0, -2}, {-3, 2, 1, -3}, {7, 1, 0, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(SnapToGrid(c.at, c.side, c.origin), c.want)
        << c.at << " in blocks of " << c.side << " from " << c.origin;
}

TEST(TileMap, TheMapIsTheWholeBlocksFromTheOriginEachReadFromItsCharacters) {
  const TTileSet set = TwoTiles();
  TCharScreen screen(8, 10);  // blocks from (1, 2): 3 across (1..6), 2 down (2..7)
  screen.TileGrid = TTileGrid{2, 3, 1, 2};
  PutBlock(screen, set, 0, 1, 2);
  PutBlock(screen, set, 1, 3, 2);
  PutBlock(screen, set, 1, 5, 2);
  PutBlock(screen, set, 0, 1, 5);
  PutBlock(screen, set, 0, 3, 5);
  PutBlock(screen, set, 1, 5, 5);
  // Beside the map: column 0, column 7 (a block cut by the edge), rows 0..1 and 8..9.
  screen.At(0, 3) = screen.At(7, 3) = screen.At(4, 0) = screen.At(4, 9) = {99, 1};
  ASSERT_TRUE(IsMapOfTiles(screen, &set));
  TTileMap map = TileMapOf(screen, set);
  EXPECT_EQ(map.Width, 3);
  EXPECT_EQ(map.Height, 2);
  EXPECT_EQ(map.Left, 1);
  EXPECT_EQ(map.Top, 2);
  EXPECT_EQ(map.Tiles, (std::vector<int>{0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(map.FirstUnmatched(), -1);

  // A character stamped into a block: that block matches no tile, the others stay as they were.
  screen.At(4, 6).Code = 0;
  map = TileMapOf(screen, set);
  // Cell (4, 6) lies in block column (4 - 1) / 2 = 1 and row (6 - 2) / 3 = 1, which is index 1 * 3
  // + 1 = 4.
  EXPECT_EQ(map.Tiles, (std::vector<int>{0, 1, 1, 0, -1, 1}));
  EXPECT_EQ(map.FirstUnmatched(), 4);
  EXPECT_EQ(map.BlockName(4, 2, 3), "block 1, 1 (cells 3, 5 to 4, 7)");
  EXPECT_EQ(MatchTileBlock(screen, set, 3, 5), -1);
  EXPECT_EQ(MatchTileBlock(screen, set, 5, 5), 1);
  // A block from column 7 would need column 8, and the last column of this screen is 7.
  EXPECT_EQ(MatchTileBlock(screen, set, 7, 2), -1) << "cut by the right edge";
  EXPECT_EQ(MatchTileBlock(screen, set, -1, 2), -1) << "cut by the left edge";
}

TEST(TileMap, OnlyAGridOfTheTilesSizeMakesAMapOfTiles) {
  const TTileSet set = TwoTiles();
  TCharScreen screen(8, 9);
  EXPECT_FALSE(IsMapOfTiles(screen, &set)) << "no grid";
  EXPECT_EQ(TileGridFor(screen, set), (TTileGrid{2, 3, 0, 0}));
  // The sides are swapped and the origin is off the corner: width and height must each match, and
  // a grid that does not fit lends nothing to TileGridFor, not even its origin.
  screen.TileGrid = TTileGrid{3, 2, 1, 1};
  EXPECT_FALSE(IsMapOfTiles(screen, &set)) << "a grid of another size";
  EXPECT_FALSE(IsMapOfTiles(screen, nullptr)) << "no tiles";
  EXPECT_EQ(TileGridFor(screen, set), (TTileGrid{2, 3, 0, 0}));
  EXPECT_TRUE(TileMapOf(screen, set).Tiles.empty());
  screen.TileGrid = TTileGrid{2, 3, 1, 1};
  EXPECT_TRUE(IsMapOfTiles(screen, &set));
  EXPECT_EQ(TileGridFor(screen, set), (TTileGrid{2, 3, 1, 1}));
}

// Tiles of the same characters differ by their color when the set colors per tile; without that
// the first of them is the one a block shows, whatever its colors.
TEST(TileMap, TilesOfTheSameCharactersAreToldApartByTheirColorWhenColoredPerTile) {
  TTileSet set = TwoTiles();
  // Tile 2 becomes a twin of tile 1 that differs only in color, 5 against 9.
  set.Tiles.push_back(set.Tiles[1]);
  set.Tiles[2].Color = 5;
  TCharScreen screen(6, 3);
  screen.TileGrid = TTileGrid{2, 3, 0, 0};
  // Color 5 picks tile 2 and color 9 tile 1 when the set colors per tile; color 3 belongs to
  // neither, so the first tile with the characters, 1, is taken.
  PutBlock(screen, set, 1, 0, 0, 5);
  PutBlock(screen, set, 1, 2, 0, 9);
  PutBlock(screen, set, 1, 4, 0, 3);
  for (bool perTile : {false, true}) {
    set.ColoredPerTile = perTile;
    const std::vector<int> want = perTile ? std::vector<int>{2, 1, 1} : std::vector<int>{1, 1, 1};
    EXPECT_EQ(TileMapOf(screen, set).Tiles, want) << "per tile " << perTile;
    for (int b = 0; b < 3; ++b)
      EXPECT_EQ(MatchTileBlock(screen, set, 2 * b, 0), want[size_t(b)]) << "block " << b;
  }
}

std::vector<uint8_t> Saved(const TCharsetDocument& doc) {
  TC64CharsetFile file;
  file.CopyFrom(doc);
  return file.Encode();
}

TEST(TileMap, TheGridIsKeptInTheNativeFileAndAScreenWithoutOneSavesAsBefore) {
  TCharsetDocument doc;
  NewScreen(doc, 7, 5);
  const std::vector<uint8_t> plain = Saved(doc);
  doc.Screen->TileGrid = TTileGrid{3, 2, 2, 1};
  const std::vector<uint8_t> bytes = Saved(doc);
  // The tag, the length 4 as a 32-bit little endian number, then width, height, left and top.
  const std::vector<uint8_t> part = {'T', 'G', 'R', 'D', 4, 0, 0, 0, 3, 2, 2, 1};
  // Only the part itself is added, as the screen has already brought the marker that opens the
  // parts. The size is asserted first because the comparisons below read that far.
  ASSERT_EQ(bytes.size(), plain.size() + part.size());
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin())) << "added after the others";
  EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + long(plain.size())));

  TC64CharsetFile file;
  file.Decode(bytes.data(), bytes.size());
  TCharsetDocument loaded;
  file.ApplyTo(loaded);
  ASSERT_TRUE(loaded.Screen);
  EXPECT_EQ(loaded.Screen->TileGrid, (TTileGrid{3, 2, 2, 1}));
  EXPECT_TRUE(loaded.ForeignFileParts.empty());
  EXPECT_EQ(Saved(loaded), bytes);

  // Resizing keeps the grid with the cells; a new screen is a map of characters.
  ResizeScreen(doc, 9, 9);
  EXPECT_EQ(doc.Screen->TileGrid, (TTileGrid{3, 2, 2, 1}));
  NewScreen(doc, 7, 5);
  EXPECT_EQ(Saved(doc), plain);
}

TEST(TileMap, DamagedGridsAreRefusedNamingTheFault) {
  TCharsetDocument doc;
  NewScreen(doc, 4, 4);
  const std::vector<uint8_t> withScreen = Saved(doc);
  const struct {
    std::vector<uint8_t> data;
    bool screen;
    const char* message;
  } cases[] = {
      {{2, 2, 0}, true, "The screen's tile grid is damaged: 3 bytes instead of 4"},
      {{2, 2, 0, 0, 0}, true, "The screen's tile grid is damaged: 5 bytes instead of 4"},
      {{0, 2, 0, 0},
       true,
       "The screen's tile grid is damaged: tiles of 0 x 2 cells (each side is 1 to 10)"},
      {{2, 11, 0, 0},
       true,
       "The screen's tile grid is damaged: tiles of 2 x 11 cells (each side is 1 to 10)"},
      {{2, 3, 2, 0},
       true,
       "The screen's tile grid is damaged: its first tile begins at cell 2, 0, not within the "
       "first 2 x 3 cells"},
      {{2, 3, 1, 3},
       true,
       "The screen's tile grid is damaged: its first tile begins at cell 1, 3, not within the "
       "first 2 x 3 cells"},
      {{2, 3, 1, 2}, false, "The file has a tile grid but no screen"},
  };
  for (const auto& c : cases) {
    // Without a screen the file is cut back to its fixed-size beginning, which also removes the
    // marker before the parts, so the marker is put back by hand.
    std::vector<uint8_t> bytes =
        c.screen ? withScreen
                 : std::vector<uint8_t>(withScreen.begin(), withScreen.begin() + kCharsetFileSize);
    if (!c.screen) bytes.insert(bytes.end(), {'G', 'X', 'P', '1'});
    bytes.insert(bytes.end(), {'T', 'G', 'R', 'D', uint8_t(c.data.size()), 0, 0, 0});
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    TC64CharsetFile file;
    try {
      file.Decode(bytes.data(), bytes.size());
      ADD_FAILURE() << c.message << ": not refused";
    } catch (const ECharsetFileException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Decode must refuse before it stores anything: a part list filled halfway would show here.
    EXPECT_TRUE(file.Parts.empty()) << c.message << ": the object is left as it was";
  }
}

// The grid belongs to the screen: an undo step brings back the one of its moment, and a change
// of the grid alone is a change of the screen for every view.
TEST(TileMap, UndoBringsBackTheGridAndAChangeOfItIsAScreenChange) {
  TCharsetDocument doc;
  NewScreen(doc, 6, 6);
  doc.Screen->TileGrid = TTileGrid{2, 2, 1, 0};
  // Reports everything up to here, so the next call can only report the new grid.
  doc.NotifyChanged();
  doc.StoreSnapshot(1);
  doc.Screen->TileGrid = TTileGrid{3, 3, 0, 2};
  EXPECT_TRUE(doc.NotifyChanged().Screen);
  doc.StoreSnapshot(2);
  NewScreen(doc, 6, 6);
  EXPECT_FALSE(doc.Screen->TileGrid);
  doc.RestoreSnapshot(2);
  EXPECT_EQ(doc.Screen->TileGrid, (TTileGrid{3, 3, 0, 2}));
  doc.RestoreSnapshot(1);
  EXPECT_EQ(doc.Screen->TileGrid, (TTileGrid{2, 2, 1, 0}));
  // The last report was made with the 3 x 3 grid, and the restored 2 x 2 one has to count as a
  // change against it.
  EXPECT_TRUE(doc.NotifyChanged().Screen);
}

}  // namespace
