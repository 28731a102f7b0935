#pragma once
// A screen that is a map of tiles: its tile grid (TCharScreen::TileGrid) says how its cells are
// cut into blocks, and the tile of each block is read from the block's characters whenever it is
// needed. Nothing else keeps the tile numbers, so stamping characters into a block simply makes
// it a block that matches no tile, until a tile is stamped there again.
//
// The native file keeps the grid in the part "TGRD", written only for a screen that has one:
// width, height, left, top (one byte each; sides 1..kTileMaxSide, left and top below them).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/CharScreen.h"
#include "document/TileSet.h"

struct TCharsetFilePart;

inline constexpr char kTileGridPartTag[] = "TGRD";

// Along one axis: the first cell of the block of `side` cells, blocks beginning at `origin`, that
// holds cell `at` (before the screen's first cell for a block cut by its top or left edge).
inline int SnapToGrid(int at, int side, int origin) {
  const int from = at - origin;
  return origin + (from >= 0 ? from / side : -((side - 1 - from) / side)) * side;
}

// The grid tiles of this set are put on and read from: the screen's own when it is a map of
// these tiles, else blocks of the set's size from the screen's top-left cell.
TTileGrid TileGridFor(const TCharScreen& screen, const TTileSet& set);
// Whether the screen is a map of tiles of this set: it has a grid of the set's tile size.
bool IsMapOfTiles(const TCharScreen& screen, const TTileSet* set);

// The tile that the block with its top-left cell at (left, top) shows: the first whose
// characters are the block's, and when the set colors per tile, the first of those whose color
// every cell of the block has (so that tiles of the same characters in other colors stay
// apart), else the first by characters alone. -1 when none matches or the block is cut by the
// screen's edge.
int MatchTileBlock(const TCharScreen& screen, const TTileSet& set, int left, int top);

// The map of tiles of a screen that IsMapOfTiles: its whole blocks, the first one at the grid's
// (Left, Top) cell (cells left or above it, and blocks cut by the right or bottom edge, belong to
// no map cell).
struct TTileMap {
  int Width = 0;  // in tiles
  int Height = 0;
  int Left = 0;  // the screen cell of the first block's top-left
  int Top = 0;
  std::vector<int> Tiles;  // row by row; -1 for a block that matches no tile

  // The index of the first block that matches no tile, -1 when every block matches one.
  int FirstUnmatched() const;
  // "block X, Y (cells CX, CY to CX2, CY2)" for the map cell i, for messages.
  std::string BlockName(int i, int tileWidth, int tileHeight) const;
};
TTileMap TileMapOf(const TCharScreen& screen, const TTileSet& set);

// The grid's part.
TCharsetFilePart EncodeTileGridPart(const TTileGrid& grid);
// Throws ECharsetFileException naming what is wrong.
TTileGrid DecodeTileGridPart(const TCharsetFilePart& part);
