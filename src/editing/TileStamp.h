#pragma once
// Painting a screen with tiles: a tile goes down as the block of its cells, its top-left on the
// tile grid (multiples of the tile size from the screen's top-left, where a CharPad map of tiles
// puts its first tile when it comes in expanded), and a block of the screen can be recognised as
// the tile it shows.

#include <array>
#include <cstdint>

#include "document/CharScreen.h"
#include "document/TileSet.h"

// Along one axis: the first cell of the tile grid's block that holds cell `at`.
inline int SnapToTile(int at, int side) {
  return at >= 0 ? at - at % side : at;
}

// Puts tile t with its top-left cell at the grid block holding (x, y): every cell takes the tile's
// character, and the tile's color when the set colors per tile, else the character's color from
// `colors` (as the document colors its characters: transfer/CharPadImport.h's CharacterColors).
// Cells beyond the screen's edge are left out. True when a cell changed.
bool StampTile(TCharScreen& screen, const TTileSet& set, int t, int x, int y,
               const std::array<uint8_t, 256>& colors);
// Whether StampTile with the same arguments would change a cell (so an undo step is worth making).
bool StampTileChanges(const TCharScreen& screen, const TTileSet& set, int t, int x, int y,
                      const std::array<uint8_t, 256>& colors);

// The first tile whose characters are those of the grid block holding (x, y), -1 for none (a
// block cut by the screen's edge matches no tile). Colors are not compared.
int TileAtCell(const TCharScreen& screen, const TTileSet& set, int x, int y);
