#pragma once
// A CharPad project's tiles as the document's tile set, and back.

#include <string>

#include "document/TileMap.h"
#include "document/TileSet.h"
#include "transfer/CtmProject.h"

// The project's tiles over the characters first .. first + count - 1 (those a document keeps):
// each cell's character taken down by first, a cell of a character not kept becomes 0. Tile colors
// when the project colors per tile, tags and names (cut to 32 characters, without 0 bytes). None
// when the project has no tiles or tiles the document cannot hold (a side over 10).
TSharedTileSet TileSetOfProject(const TCtmProject& p, int first, int count);

// The tile set into a project of the document: tiles on, their cells, tags, names, and, for a set
// colored per tile, the tile colors with the project's coloring per tile.
void PutTileSet(const TTileSet& set, TCtmProject& p);

// The map of tiles of a screen that is a map of the set's tiles (IsMapOfTiles), every block a
// tile. Throws EFileError ("<what>: the screen is a map of W x H tiles, but block X, Y (cells ...)
// matches no tile") for the first block that matches none.
TTileMap CheckedTileMap(const TCharScreen& screen, const TTileSet& set, const std::string& what);
