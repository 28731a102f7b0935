#include "editing/TileStamp.h"

#include <gtest/gtest.h>

namespace {

// Two 2 x 3 tiles: 0 of characters 1..6, 1 of characters 10..15; colors 4 and 9 per tile.
TTileSet TwoTiles(bool perTile) {
  TTileSet set;
  set.Width = 2;
  set.Height = 3;
  set.ColoredPerTile = perTile;
  set.Tiles = {{{1, 2, 3, 4, 5, 6}, 4, 0, ""}, {{10, 11, 12, 13, 14, 15}, 9, 0, ""}};
  return set;
}

std::array<uint8_t, 256> ColorsByCode() {
  std::array<uint8_t, 256> colors{};
  for (int c = 0; c < 256; ++c) colors[size_t(c)] = uint8_t(c % 16);
  return colors;
}

TEST(TileStamp, ATileGoesDownOnTheTileGridWithItsColoring) {
  const struct {
    bool perTile;
    int x, y;  // the cell pressed
    int left, top;
  } cases[] = {{false, 0, 0, 0, 0}, {false, 3, 4, 2, 3}, {true, 5, 8, 4, 6}, {true, 2, 3, 2, 3}};
  for (const auto& c : cases) {
    TCharScreen screen(8, 10);
    const TTileSet set = TwoTiles(c.perTile);
    ASSERT_TRUE(StampTileChanges(screen, set, 1, c.x, c.y, ColorsByCode()));
    EXPECT_EQ(screen, TCharScreen(8, 10)) << "asking changes nothing";
    ASSERT_TRUE(StampTile(screen, set, 1, c.x, c.y, ColorsByCode()));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= c.left && x < c.left + 2 && y >= c.top && y < c.top + 3;
        const int code = 10 + (y - c.top) * 2 + (x - c.left);
        const TScreenCell want =
            inside ? TScreenCell{uint8_t(code), uint8_t(c.perTile ? 9 : code % 16)} : TScreenCell{};
        EXPECT_EQ(screen.At(x, y), want) << c.x << "," << c.y << " cell " << x << "," << y;
      }
    EXPECT_FALSE(StampTileChanges(screen, set, 1, c.left + 1, c.top, ColorsByCode())) << "the same";
    EXPECT_FALSE(StampTile(screen, set, 1, c.x, c.y, ColorsByCode())) << "the same again";
  }
}

TEST(TileStamp, TheScreensEdgeCutsTheTileAndATileOutOfRangeChangesNothing) {
  TCharScreen screen(3, 4);
  const TTileSet set = TwoTiles(false);
  EXPECT_TRUE(StampTile(screen, set, 0, 2, 3, ColorsByCode()));  // block at (2, 3)
  EXPECT_EQ(screen.At(2, 3).Code, 1);
  EXPECT_EQ(screen.At(1, 3).Code, 32);
  const TCharScreen before = screen;
  EXPECT_FALSE(StampTile(screen, set, 2, 0, 0, ColorsByCode()));
  EXPECT_FALSE(StampTile(screen, set, -1, 0, 0, ColorsByCode()));
  EXPECT_EQ(screen, before);
}

TEST(TileStamp, ABlockIsTheFirstTileOfItsCharactersWhateverItsColors) {
  TCharScreen screen(6, 7);
  TTileSet set = TwoTiles(false);
  set.Tiles.push_back(set.Tiles[1]);  // a copy of 1: 1 is still the one found
  StampTile(screen, set, 1, 3, 4, ColorsByCode());
  screen.At(2, 3).Color = 0;
  EXPECT_EQ(TileAtCell(screen, set, 2, 3), 1);
  EXPECT_EQ(TileAtCell(screen, set, 3, 5), 1);
  EXPECT_EQ(TileAtCell(screen, set, 1, 3), -1);  // the block beside it shows spaces
  screen.At(3, 4).Code = 0;
  EXPECT_EQ(TileAtCell(screen, set, 2, 3), -1);
  // The last block (4..5 x 6) is cut by the bottom edge: no tile fits it.
  TTileSet spaces = set;
  spaces.Tiles[0].Cells.assign(6, 32);
  EXPECT_EQ(TileAtCell(screen, spaces, 0, 0), 0);
  EXPECT_EQ(TileAtCell(screen, spaces, 4, 6), -1);
  EXPECT_EQ(TileAtCell(screen, spaces, 6, 0), -1);
}

// A screen that is a map of the set's tiles puts them on its own grid, whatever its origin; a
// grid of another size is not theirs, and they go on blocks from the top-left as without one.
TEST(TileStamp, OnAMapOfTilesTheTilesGoOnItsGridAndPickReadsItsBlocks) {
  const struct {
    TTileGrid grid;
    int x, y;  // the cell pressed
    int left, top;
  } cases[] = {{{2, 3, 1, 2}, 1, 2, 1, 2},
               {{2, 3, 1, 2}, 4, 7, 3, 5},
               {{2, 3, 1, 2}, 0, 1, -1, -1},
               {{2, 3, 0, 1}, 7, 9, 6, 7},
               {{3, 2, 1, 1}, 3, 4, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "grid from " << c.grid.Left << "," << c.grid.Top << " of " << c.grid.Width
                 << " x " << c.grid.Height << ", pressed at " << c.x << "," << c.y);
    TCharScreen screen(8, 10);
    screen.TileGrid = c.grid;
    const TTileSet set = TwoTiles(false);
    ASSERT_TRUE(StampTile(screen, set, 1, c.x, c.y, ColorsByCode()));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= c.left && x < c.left + 2 && y >= c.top && y < c.top + 3;
        const int code = 10 + (y - c.top) * 2 + (x - c.left);
        EXPECT_EQ(screen.At(x, y).Code, inside ? code : 32) << "cell " << x << "," << y;
      }
    const bool whole = c.left >= 0 && c.top >= 0;
    EXPECT_EQ(TileAtCell(screen, set, c.x, c.y), whole ? 1 : -1);
    EXPECT_EQ(TileAtCell(screen, set, c.left + 1, c.top + 2), whole ? 1 : -1);
  }
}

}  // namespace
