/*
 * Checks that a tile set survives the native file unchanged, that damaged parts are refused with a
 * message naming the fault, and that undo records hold on to the tiles of their moment. One small
 * set of two 3 x 2 tiles serves all the tests; its encoded bytes are the base for most of the
 * damaged parts, so a change to that set moves the offsets and lengths used there.
 */
#include "document/TileSet.h"

#include <gtest/gtest.h>

#include "document/CharsetFile.h"

namespace {

TTileSet TwoTiles() {
  TTileSet set;
  set.Width = 3;
  set.Height = 2;
  set.ColoredPerTile = true;
  set.Tiles = {TTile{{1, 2, 3, 4, 5, 6}, 7, 200, "grass"}, TTile{{0, 0, 9, 9, 255, 0}, 15, 0, ""}};
  return set;
}

std::vector<uint8_t> Saved(const TCharsetDocument& doc) {
  TC64CharsetFile file;
  file.CopyFrom(doc);
  return file.Encode();
}

TEST(TileSet, KeptInTheNativeFileAndNothingWrittenWithoutTiles) {
  TCharsetDocument doc;
  // Without parts the file is just its fixed size, without even the marker that opens the parts.
  EXPECT_EQ(Saved(doc).size(), size_t(kCharsetFileSize));
  doc.Tiles = std::make_shared<const TTileSet>(TTileSet{});  // a set without a tile is none
  EXPECT_EQ(Saved(doc).size(), size_t(kCharsetFileSize));

  doc.Tiles = std::make_shared<const TTileSet>(TwoTiles());
  const std::vector<uint8_t> bytes = Saved(doc);
  const std::vector<uint8_t> head = {'G', 'X', 'P', '1', 'T', 'I', 'L', 'E'};
  ASSERT_GT(bytes.size(), size_t(kCharsetFileSize) + 12);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin() + kCharsetFileSize));
  // 7 header bytes, two tiles of 6 cells plus color, tag and name length, and the 5 letters of the
  // first name: 30.
  EXPECT_EQ(bytes[kCharsetFileSize + 8], 7 + 2 * (6 + 3) + 5) << "the part's length";

  TC64CharsetFile file;
  file.Decode(bytes.data(), bytes.size());
  TCharsetDocument loaded;
  file.ApplyTo(loaded);
  ASSERT_TRUE(loaded.Tiles);
  EXPECT_EQ(*loaded.Tiles, TwoTiles());
  EXPECT_TRUE(loaded.ForeignFileParts.empty());
  EXPECT_EQ(Saved(loaded), bytes);
}

TEST(TileSet, DamagedPartsAreRefusedNamingTheFault) {
  const std::vector<uint8_t> good = TilesPart(std::make_shared<TTileSet>(TwoTiles()))->Data;
  // Offsets into the part: count at 3, tile 0's cells at 7 to 12, color at 13, name length at 15
  // and name from 16.
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> data = good;
    data[at] = value;
    return data;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // A count of 3 runs out after the two real tiles, and a name length of 200 meets only the 14
  // bytes left.
  const struct {
    std::vector<uint8_t> data;
    const char* message;
  } cases[] = {
      {{3, 2, 0}, "it is cut short in its header"},
      {changed(0, 11), "tiles of 11 x 2 characters (each side is 1 to 10)"},
      {changed(1, 0), "tiles of 3 x 0 characters (each side is 1 to 10)"},
      {changed(2, 2), "unknown flags 2"},
      {changed(3, 0), "0 tiles (1 to 65536)"},
      {changed(3, 3), "it is cut short in tile 2 of 3"},
      {std::vector<uint8_t>(good.begin(), good.end() - 1), "it is cut short in tile 1 of 2"},
      {changed(7 + 8, 200), "it is cut short in the name of tile 0"},
      {longer, "1 bytes follow the last tile"},
      {changed(7 + 6, 16), "tile 0 has the color 16 (0 to 15)"},
      {changed(7 + 9, 0), "tile 0's name holds a 0 byte"},
  };
  for (const auto& c : cases) {
    try {
      DecodeTilesPart(TCharsetFilePart{kTilesPartTag, c.data});
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const ECharsetFileException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("The tiles part is damaged: ") + c.message);
    }
  }
}

TEST(TileSet, UndoRecordsKeepTheTilesOfTheirMoment) {
  TCharsetDocument doc;
  doc.StoreSnapshot(1);  // no tiles
  doc.Tiles = std::make_shared<const TTileSet>(TwoTiles());
  doc.StoreSnapshot(2);
  // The shared set is const, so the edit is made on a copy and the record in slot 2 keeps both
  // tiles.
  TTileSet changed = *doc.Tiles;
  changed.Tiles.pop_back();
  doc.Tiles = std::make_shared<const TTileSet>(changed);
  doc.RestoreSnapshot(2);
  ASSERT_TRUE(doc.Tiles);
  EXPECT_EQ(doc.Tiles->Count(), 2);
  doc.RestoreSnapshot(1);
  EXPECT_FALSE(doc.Tiles);
  doc.RestoreSnapshot(5);  // never stored
  EXPECT_FALSE(doc.Tiles);
}

}  // namespace
