#pragma once
// Painting a screen with tiles: a tile goes down as the block of its cells, its top-left on the
// tile grid, and a block of the screen can be recognised as the tile it shows. The grid is the
// screen's own when it is a map of the set's tiles (document/TileMap.h: a CharPad map of tiles
// brings one), else blocks of the tile size from the screen's top-left.

#include <array>
#include <cstdint>

#include "document/CharScreen.h"
#include "document/TileSet.h"

// Puts tile t with its top-left cell at the grid block holding (x, y): every cell takes the tile's
// character, and the tile's color when the set colors per tile, else the character's color from
// `colors` (as the document colors its characters: transfer/CharPadImport.h's CharacterColors).
// Cells beyond the screen's edge are left out. True when a cell changed.
bool StampTile(TCharScreen& screen, const TTileSet& set, int t, int x, int y,
               const std::array<uint8_t, 256>& colors);
// Whether StampTile with the same arguments would change a cell (so an undo step is worth making).
bool StampTileChanges(const TCharScreen& screen, const TTileSet& set, int t, int x, int y,
                      const std::array<uint8_t, 256>& colors);

// The tile the grid block holding (x, y) shows (MatchTileBlock: by its characters, and by its
// color too when the set colors per tile), -1 for none (a block cut by the screen's edge matches
// no tile).
int TileAtCell(const TCharScreen& screen, const TTileSet& set, int x, int y);
