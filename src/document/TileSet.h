#pragma once
// A set's tiles: blocks of W x H characters (each side 1..10, the same for every tile) that a
// map of tiles lays out, as CharPad projects hold them. Each tile has its character cells (row by
// row), a color (used when the set colors its cells tile by tile), a tag (0..255, for the game's
// own use) and a name of at most 32 characters.
//
// The document holds its tile set through a shared pointer to a value that is never changed once
// shared (TCharsetDocument::Tiles): an edit makes a changed copy and puts that in its place, so
// each undo record keeps the tiles of its moment for the cost of a pointer.
//
// The native file keeps the set in the part "TILE", written only when the set has a tile:
//   width, height (1 byte each), flags (bit 0: colored per tile), the count (32-bit little endian,
//   1..kTileMaxCount), then for each tile its width x height character codes, its color (0..15),
//   its tag and its name (a length byte 0..32, then that many bytes, none of them 0).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TCharsetFilePart;

constexpr int kTileMaxSide = 10;
constexpr int kTileMaxCount = 65536;  // as far as a map's 16-bit cells reach
constexpr size_t kTileNameMax = 32;
inline constexpr char kTilesPartTag[] = "TILE";

struct TTile {
  std::vector<uint8_t> Cells;  // width x height character codes, row by row
  uint8_t Color = 0;           // 0..15
  uint8_t Tag = 0;
  std::string Name;  // at most kTileNameMax characters, no NUL
  bool operator==(const TTile&) const = default;
};

struct TTileSet {
  int Width = 2;
  int Height = 2;
  bool ColoredPerTile = false;  // each tile's cells take the tile's color, not the character's
  std::vector<TTile> Tiles;

  int Count() const { return int(Tiles.size()); }
  // A tile of the set's size with all cells character 0.
  TTile BlankTile() const {
    TTile tile;
    tile.Cells.assign(size_t(Width) * Height, 0);
    return tile;
  }
  // The character at (x, y) of tile t; callers keep them in range.
  uint8_t At(int t, int x, int y) const { return Tiles[size_t(t)].Cells[size_t(y) * Width + x]; }
  bool operator==(const TTileSet&) const = default;
};

using TSharedTileSet = std::shared_ptr<const TTileSet>;

// True for sides 1..kTileMaxSide, 1..kTileMaxCount tiles each of width x height cells, colors
// 0..15 and names as above; `why` (when given) says what is wrong.
bool IsValidTileSet(const TTileSet& set, std::string* why = nullptr);

// The part for a set with at least one tile; none for no set or an empty one.
std::optional<TCharsetFilePart> TilesPart(const TSharedTileSet& set);
// Reads a part; throws ECharsetFileException naming what is wrong.
TTileSet DecodeTilesPart(const TCharsetFilePart& part);
