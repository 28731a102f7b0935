/*
 * Reads a screen as blocks of a tile's size, finds the tile whose character codes equal each
 * block's, and turns the tile grid into its four-byte file part and back. A whole map goes through
 * TileMapOf, which builds one hash index and looks up block after block; a single block goes
 * through MatchTileBlock, which scans the tiles without an index. Both must pick the same tile for
 * the same block, so a change to the matching rule belongs in both.
 */
#include "document/TileMap.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "document/CharsetFile.h"

namespace {

// The characters of the block at (left, top), row by row; the caller keeps it on the screen.
std::string BlockCodes(const TCharScreen& screen, int left, int top, int width, int height) {
  std::string codes(size_t(width) * height, '\0');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      codes[size_t(y) * width + x] = char(screen.At(left + x, top + y).Code);
  return codes;
}

// The color every cell of the block has, -1 when they differ.
int BlockColor(const TCharScreen& screen, int left, int top, int width, int height) {
  // Only the low four bits count, here and in the tile's own color, so 0x19 and 9 are the same
  // color.
  const int color = screen.At(left, top).Color & 15;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((screen.At(left + x, top + y).Color & 15) != color) return -1;
  return color;
}

// Views the tile's own bytes without a copy, so the view ends with the tile or with a change to
// its cells.
std::string_view TileCodes(const TTile& tile) {
  return {reinterpret_cast<const char*>(tile.Cells.data()), tile.Cells.size()};
}

// The first tile of each set of characters (and of characters and color), so that a large map
// is read in one pass whatever the number of tiles.
class TTileIndex {
 public:
  explicit TTileIndex(const TTileSet& set) : Set(set) {
    // Runs from the last tile to the first so that the lowest index is written last and wins: when
    // tiles 1 and 2 have the same characters, the key ends up holding 1.
    for (int t = set.Count() - 1; t >= 0; --t) {
      const TTile& tile = set.Tiles[size_t(t)];
      ByCodes[std::string(TileCodes(tile))] = t;
      if (set.ColoredPerTile) ByCodes[std::string(TileCodes(tile)) + char(tile.Color & 15)] = t;
    }
  }
  int Match(const TCharScreen& screen, int left, int top) const {
    const int w = Set.Width, h = Set.Height;
    if (left < 0 || top < 0 || !screen.Contains(left + w - 1, top + h - 1)) return -1;
    std::string codes = BlockCodes(screen, left, top, w, h);
    if (Set.ColoredPerTile) {
      const int color = BlockColor(screen, left, top, w, h);
      // A block of mixed colors gives -1 and goes straight to the lookup by characters alone; a
      // color that no tile with these characters has ends there too.
      if (color >= 0) {
        const auto found = ByCodes.find(codes + char(color));
        if (found != ByCodes.end()) return found->second;
      }
    }
    const auto found = ByCodes.find(codes);
    return found == ByCodes.end() ? -1 : found->second;
  }

 private:
  // Held by reference: the set must outlive the index and stay unchanged while it is used.
  const TTileSet& Set;
  std::unordered_map<std::string, int> ByCodes;  // a colored key is one byte longer
};

}  // namespace

TTileGrid TileGridFor(const TCharScreen& screen, const TTileSet& set) {
  if (IsMapOfTiles(screen, &set)) return *screen.TileGrid;
  return {set.Width, set.Height, 0, 0};
}

bool IsMapOfTiles(const TCharScreen& screen, const TTileSet* set) {
  return set && screen.TileGrid && screen.TileGrid->Width == set->Width &&
         screen.TileGrid->Height == set->Height;
}

int MatchTileBlock(const TCharScreen& screen, const TTileSet& set, int left, int top) {
  const int w = set.Width, h = set.Height;
  if (left < 0 || top < 0 || !screen.Contains(left + w - 1, top + h - 1)) return -1;
  const std::string codes = BlockCodes(screen, left, top, w, h);
  const int color = set.ColoredPerTile ? BlockColor(screen, left, top, w, h) : -1;
  // Remembers the first tile matching by characters while the scan goes on for one of the right
  // color. With tiles 1 (color 9) and 2 (color 5) of equal characters, a block of color 5 gives 2
  // and one of color 3 falls back to 1.
  int first = -1;
  for (int t = 0; t < set.Count(); ++t) {
    const TTile& tile = set.Tiles[size_t(t)];
    if (TileCodes(tile) != codes) continue;
    if (color < 0 || (tile.Color & 15) == color) return t;
    if (first < 0) first = t;
  }
  return first;
}

int TTileMap::FirstUnmatched() const {
  for (size_t i = 0; i < Tiles.size(); ++i)
    if (Tiles[i] < 0) return int(i);
  return -1;
}

std::string TTileMap::BlockName(int i, int tileWidth, int tileHeight) const {
  const int bx = i % Width, by = i / Width;
  const int x = Left + bx * tileWidth, y = Top + by * tileHeight;
  return "block " + std::to_string(bx) + ", " + std::to_string(by) + " (cells " +
         std::to_string(x) + ", " + std::to_string(y) + " to " + std::to_string(x + tileWidth - 1) +
         ", " + std::to_string(y + tileHeight - 1) + ")";
}

TTileMap TileMapOf(const TCharScreen& screen, const TTileSet& set) {
  TTileMap map;
  if (!IsMapOfTiles(screen, &set)) return map;
  const TTileGrid& grid = *screen.TileGrid;
  map.Left = grid.Left;
  map.Top = grid.Top;
  // The division drops a block cut by the far edge: 8 columns from Left 1 in tiles of 2 give 7 / 2
  // = 3. An origin beyond the screen gives no blocks instead of a negative count.
  map.Width = std::max(0, (screen.Width() - grid.Left) / grid.Width);
  map.Height = std::max(0, (screen.Height() - grid.Top) / grid.Height);
  map.Tiles.reserve(size_t(map.Width) * map.Height);
  const TTileIndex index(set);
  for (int by = 0; by < map.Height; ++by)
    for (int bx = 0; bx < map.Width; ++bx)
      map.Tiles.push_back(
          index.Match(screen, map.Left + bx * grid.Width, map.Top + by * grid.Height));
  return map;
}

TCharsetFilePart EncodeTileGridPart(const TTileGrid& grid) {
  return {kTileGridPartTag,
          {uint8_t(grid.Width), uint8_t(grid.Height), uint8_t(grid.Left), uint8_t(grid.Top)}};
}

TTileGrid DecodeTileGridPart(const TCharsetFilePart& part) {
  // Returns void but throws each time, so the code after the size check can rely on four bytes.
  auto fail = [](const std::string& why) -> void {
    throw ECharsetFileException("The screen's tile grid is damaged: " + why);
  };
  const std::vector<uint8_t>& in = part.Data;
  if (in.size() != 4) fail(std::to_string(in.size()) + " bytes instead of 4");
  const TTileGrid grid{in[0], in[1], in[2], in[3]};
  if (grid.Width < 1 || grid.Width > kTileMaxSide || grid.Height < 1 || grid.Height > kTileMaxSide)
    fail("tiles of " + std::to_string(grid.Width) + " x " + std::to_string(grid.Height) +
         " cells (each side is 1 to 10)");
  if (grid.Left >= grid.Width || grid.Top >= grid.Height)
    fail("its first tile begins at cell " + std::to_string(grid.Left) + ", " +
         std::to_string(grid.Top) + ", not within the first " + std::to_string(grid.Width) + " x " +
         std::to_string(grid.Height) + " cells");
  return grid;
}
