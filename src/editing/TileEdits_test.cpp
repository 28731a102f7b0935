/*
 * Checks the edits through their results and through a second pointer to the same set, which must
 * stay as it was after each accepted or refused edit. The steps within a test build on each other,
 * so their order matters.
 */
#include "editing/TileEdits.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> CellsOf(const TSharedTileSet& set, int t) {
  return set->Tiles[size_t(t)].Cells;
}

TEST(TileEdits, ATileFromABlockTakesTheCharactersTheViewModeShows) {
  TSharedTileSet tiles;
  // The display has 32 columns in this mode, so cell (3, 1) is 1 * 32 + 3 = 35 and the cell below
  // it 67.
  EXPECT_EQ(AddTileFromCells(tiles, csvm1x1, 3, 1, 4, 2), "");
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->Width, 2);
  EXPECT_EQ(tiles->Height, 2);
  EXPECT_EQ(CellsOf(tiles, 0), (std::vector<uint8_t>{35, 36, 67, 68}));
  // In 2 x 1 the right half of a block is the character 128 on.
  EXPECT_EQ(AddTileFromCells(tiles, csvm2x1, 0, 0, 1, 1), "");
  EXPECT_EQ(CellsOf(tiles, 1), (std::vector<uint8_t>{0, 128, 16, 144}));

  const TSharedTileSet before = tiles;
  // The 11 x 1 block also differs from the set's 2 x 2, but the limit is tested first and gives
  // the message.
  const struct {
    int left, top, right, bottom;
    const char* why;
  } refused[] = {
      {0, 0, 2, 0, "the set's tiles are 2 x 2 characters, the block is 3 x 1"},
      {0, 0, 10, 0, "a tile is at most 10 x 10 characters, the block is 11 x 1"},
      {2, 0, 1, 0, "no block of characters is selected"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(AddTileFromCells(tiles, csvm1x1, c.left, c.top, c.right, c.bottom), c.why);
  // This compares pointers, so even an identical copy would fail.
  EXPECT_EQ(tiles, before) << "a refused edit leaves the very same set";
}

TEST(TileEdits, EditsMakeACopyAndLeaveTheSharedSetAlone) {
  TSharedTileSet tiles;
  for (int col : {0, 1, 2}) AddTileFromCells(tiles, csvm1x1, col, 0, col, 0);
  const TSharedTileSet kept = tiles;  // as an undo record holds it

  EXPECT_TRUE(SetTileCell(tiles, 1, 0, 0, 200));
  EXPECT_FALSE(SetTileCell(tiles, 1, 0, 0, 200)) << "the same value is no change";
  EXPECT_FALSE(SetTileCell(tiles, 1, 1, 0, 5)) << "outside the tile";
  // The explicit length 6 carries the zero byte and the x after it into the string; without it the
  // literal would end at "wall".
  EXPECT_TRUE(RenameTile(tiles, 2, std::string("wall\0x", 6)));
  EXPECT_TRUE(SetTileTag(tiles, 0, 9));
  EXPECT_FALSE(SetTileTag(tiles, 3, 9));
  EXPECT_EQ(CellsOf(tiles, 1)[0], 200);
  EXPECT_EQ(tiles->Tiles[2].Name, "wallx");
  EXPECT_EQ(tiles->Tiles[0].Tag, 9);
  EXPECT_EQ(CellsOf(kept, 1)[0], 1);
  EXPECT_EQ(kept->Tiles[2].Name, "");

  // The first cells go from 0, 200, 2 to 200, 2, 0, and the move back restores them.
  EXPECT_TRUE(MoveTile(tiles, 0, 2));
  EXPECT_EQ(CellsOf(tiles, 0)[0], 200);
  EXPECT_EQ(CellsOf(tiles, 2)[0], 0);
  EXPECT_TRUE(MoveTile(tiles, 2, 0));
  EXPECT_EQ(CellsOf(tiles, 0)[0], 0);
  EXPECT_EQ(CellsOf(tiles, 1)[0], 200);
  EXPECT_FALSE(MoveTile(tiles, 1, 3));

  EXPECT_TRUE(DeleteTile(tiles, 0));
  // Index 0 again: the tiles behind a deleted one move down by one.
  EXPECT_TRUE(DeleteTile(tiles, 0));
  EXPECT_EQ(tiles->Count(), 1);
  EXPECT_TRUE(DeleteTile(tiles, 0));
  EXPECT_FALSE(tiles) << "the last tile gone leaves no set";
  EXPECT_EQ(kept->Count(), 3);
}

}  // namespace
